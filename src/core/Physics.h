#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/Component.h"
#include "core/Mathf.h"
#include "core/Ray.h"
#include "core/Vec3.h"

// Rigid bodies, colliders, queries and contact callbacks. The classes are
// declared here; the physics service (platform/physics) defines them. Without
// the service (a bare test world) bodies keep their values, queries find
// nothing and no callbacks come.
//
// Callbacks. After every physics step, never during it, the switched-on
// Behaviours of the objects involved receive, in this order:
//   1. OnTriggerExit for every pair that stopped overlapping (a collider
//      switched off, or on an object switched off, counts as leaving),
//   2. OnTriggerEnter for every pair that began to overlap,
//   3. OnTriggerStay for every pair overlapping now, the entering step included,
//   4. OnCollisionEnter for every pair of solid colliders that began to
//      touch (at least one of them on a dynamic body).
// Within each group pairs come in the order their colliders were switched on,
// and each pair is told to the volume's side first (for two volumes or two
// solids, the earlier switched-on one), then the other side. A side is the
// collider's object and, when the collider hangs below its body, the body's
// object too. A volume meets everything it overlaps: static colliders, bodies
// and other volumes; the colliders of one body (or of one static object)
// never meet each other. A collider destroyed before the callbacks is
// reported to nobody.
//
// Scene data lives in public fields. The Set... methods change a field and
// take effect at once (queries see it straight away); a field written
// directly takes effect at the next physics step.
//
// Units: metres, seconds, kilograms; angular rates in degrees per second
// about world axes, like every angle of the game. Torques are physical
// (newton metres): a torque impulse changes the angular velocity by the
// inverse inertia times the impulse, in radians per second, shown in degrees.

namespace hd {

class PhysicsBody;
class PhysicsSystem;

inline constexpr uint32_t kAllLayers = 0xFFFFFFFFu;

// Whether a query reports trigger volumes. UseGlobal follows Physics::queriesHitTriggers.
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

// How AddForce and AddTorque read their argument.
enum class ForceMode {
  Force,           // continuous, scaled by mass: acts over the next physics step
  Acceleration,    // continuous, whatever the mass
  Impulse,         // at once, scaled by mass
  VelocityChange,  // at once, whatever the mass
};

enum class ColliderShape { Box, Sphere, Capsule };

// A simulated body. Its colliders are those on its object and below (down to
// the next body); with none it still moves but touches nothing. Its centre of
// mass is the object's origin. Switching the body off turns its colliders
// into static ones; switched on again, it starts at rest.
class PhysicsBody final : public Component {
 public:
  float mass = 1;            // kept at 0.0001 or more
  float drag = 0;            // per step, velocity is divided by (1 + drag * dt)
  float angularDrag = 0.05f;
  bool useGravity = true;
  bool isKinematic = false;  // moved only by code; pushes dynamic bodies, ignores forces
  bool freezeRotationX = false;  // rotation locks, about world axes
  bool freezeRotationY = false;
  bool freezeRotationZ = false;
  // Spin is capped here (degrees per second) so that spin impulses cannot
  // turn small parts into a blur; 400 is a little over a turn a second.
  float maxAngularVelocity = 400;

  Vec3 velocity() const;
  // Wakes a sleeping body unless the new velocity is zero. Ignored while kinematic.
  void SetVelocity(const Vec3& v);
  Vec3 angularVelocity() const;  // degrees per second
  void SetAngularVelocity(const Vec3& degreesPerSecond);

  void SetMass(float mass);
  void SetDrag(float drag);
  void SetAngularDrag(float angularDrag);
  void SetUseGravity(bool useGravity);
  // Either way the body comes out at rest: no velocity, spin or pending force is kept.
  void SetKinematic(bool isKinematic);
  void SetFreezeRotation(bool x, bool y, bool z);
  void SetFreezeRotation(bool all) { SetFreezeRotation(all, all, all); }

  // Every force and impulse wakes a sleeping body; a kinematic body ignores them.
  void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
  void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);

  // A body at rest long enough sleeps: it costs nothing until something wakes it.
  bool IsSleeping() const;
  void WakeUp();

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsSystem;
  int32_t slot_ = -1;     // index into the service's bodies while in its world
  Vec3 heldVelocity_;     // velocities kept while out of a physics world
  Vec3 heldAngularVelocity_;
};

// The base of every collider. Without a body above it a collider is static.
// A switched-off collider, or one on a switched-off object, leaves queries at
// once and ends its contacts (trigger exits follow at the next step).
// The object's scale applies; a parent's rotation under non-uniform scale
// (shear) is not represented. A collider moved under another body by
// re-parenting keeps its old body until it is switched off and on again.
// Moving a static collider (or switching it off) wakes the bodies resting on it.
class Collider : public Component {
 public:
  bool isTrigger = false;  // a volume: reports enter / stay / exit, blocks nothing
  Vec3 center;             // in the object's local space

  void SetTrigger(bool isTrigger);
  void SetCenter(const Vec3& center);

  virtual ColliderShape shape() const = 0;
  // The nearest switched-on body on this object or above it; null when static.
  PhysicsBody* attachedBody() const;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  // Rebuilds the collider in the physics world now (shape fields changed).
  void Refresh();

 private:
  friend class PhysicsSystem;
  int32_t slot_ = -1;  // index into the service's colliders while in its world
};

class BoxCollider : public Collider {
 public:
  Vec3 size = Vec3::One();
  void SetSize(const Vec3& size);
  ColliderShape shape() const override { return ColliderShape::Box; }
};

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;
  void SetRadius(float radius);
  ColliderShape shape() const override { return ColliderShape::Sphere; }
};

// Two half-spheres joined by a cylinder. `height` is the whole length, caps
// included; below twice the radius the capsule is a sphere.
class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;
  float height = 2;
  int direction = 1;  // the long axis: 0 = x, 1 = y, 2 = z (anything else reads as y)
  void SetRadius(float radius);
  void SetHeight(float height);
  void SetDirection(int direction);
  ColliderShape shape() const override { return ColliderShape::Capsule; }
};

struct RaycastHit {
  // Valid for this frame only: keep a Ref<Collider> to hold on to it.
  Collider* collider = nullptr;
  Vec3 point;   // world point of contact
  Vec3 normal;  // surface normal there, facing back along the cast
  float distance = 0;  // from the origin to the point (ray) or that the sphere travelled (sphere cast)
};

// Queries against the physics world of World::Current(), on the exact shapes,
// as of the last step plus every collider switched on, off or changed through
// a setter since (objects moved by code in between count from the next step).
// Colliders a cast starts inside of (or, for a sphere cast, already touches)
// are not reported; equally near hits go to the earlier switched-on collider.
// A reach beyond kMaxQueryDistance (or infinite) is capped at it; a reach of
// zero or less, NaN, or a zero direction finds nothing.
class Physics {
 public:
  static constexpr float kMaxQueryDistance = 100000;

  // Acceleration of every body that uses gravity, in every world; read at each step.
  static inline Vec3 gravity{0, -9.81f, 0};
  // What QueryTriggerInteraction::UseGlobal means.
  static inline bool queriesHitTriggers = true;

  // The closest hit along the ray within maxDistance.
  static bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit,
                      float maxDistance = Mathf::Infinity, uint32_t layerMask = kAllLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Mathf::Infinity,
                      uint32_t layerMask = kAllLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) {
    return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, triggers);
  }

  // Sweeps a sphere from origin along direction; the first collider it touches.
  static bool SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit,
                         float maxDistance = Mathf::Infinity, uint32_t layerMask = kAllLayers,
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

  // Every collider touching the sphere (pointers valid for this frame only),
  // nearest first: ordered by the distance from `center` to the collider's
  // own centre, ties by the order in which the colliders were switched on.
  static std::vector<Collider*> OverlapSphere(const Vec3& center, float radius, uint32_t layerMask = kAllLayers,
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // The same into a vector the caller keeps (cleared first); returns the count.
  static size_t OverlapSphere(const Vec3& center, float radius, std::vector<Collider*>& results,
                              uint32_t layerMask = kAllLayers,
                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
};

}  // namespace hd
