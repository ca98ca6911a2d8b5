// A Bullet world set up the plain way, holding copies of the shapes and
// bodies the game's physics service holds at one moment: what the level's
// physics would cost with no game around it.
#pragma once
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

namespace hd {
class PhysicsSystem;
}

namespace hd::bench {

// Standing colliders become static collision objects, volumes objects
// without contact response that meet everything, bodies rigid bodies with
// the same compound of shapes, mass, inertia, damping, gravity and
// velocities. A body awake in the game stays awake here (the game's forces
// keep it so); a sleeping one sleeps. Static bounds are not worked out again
// every step, the one setting a plain world of many standing objects takes.
class PlainBullet {
 public:
  explicit PlainBullet(const PhysicsSystem& physics);
  ~PlainBullet();
  PlainBullet(const PlainBullet&) = delete;
  PlainBullet& operator=(const PlainBullet&) = delete;

  // One step of dt, as the service steps: no substeps.
  void Step(float dt) { world_.stepSimulation(dt, 0, dt); }
  int objectCount() const { return world_.getNumCollisionObjects(); }
  int bodyCount() const { return bodies_; }

 private:
  btDefaultCollisionConfiguration config_;
  btCollisionDispatcher dispatcher_{&config_};
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &config_};
  std::vector<std::unique_ptr<btCollisionShape>> shapes_;
  std::vector<std::unique_ptr<btCollisionObject>> objects_;
  int bodies_ = 0;
};

}  // namespace hd::bench
