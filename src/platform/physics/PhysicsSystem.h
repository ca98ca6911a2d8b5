// The physics service over Bullet. Internal to platform/physics: gameplay
// reaches it through core/Physics.h, the app through InstallPhysics.h.
//
// Every switched-on collider and body holds a slot here, found by the index
// the component keeps; the slot remembers the component by handle, never by
// pointer. Order is decided by registration ids (the order in which
// components were switched on), never by addresses, so that the same scene
// gives the same results run after run.
//
// A step only looks at the colliders that can have changed: those riding on
// bodies, and standing ones (no body) whose object was moved, switched on or
// changed through a setter. A standing collider's fields written directly
// are read at the first step after it is switched on and whenever its object
// moves; later changes go through the setters, which apply at once.
#pragma once
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "core/Physics.h"
#include "core/World.h"
#include "platform/physics/Pose.h"
#include "platform/physics/ShapeGeometry.h"

namespace hd {

// Broadphase groups, one per kind of collision object.
enum PhysicsGroup : int {
  kGroupStatic = 1,
  kGroupKinematic = 2,
  kGroupDynamic = 4,
  kGroupTrigger = 8,
  kGroupEmpty = 16,  // a body without colliders: meets nothing
};

// What a collider's shape was built from; any difference rebuilds it.
struct ShapeInputs {
  ColliderShape kind = ColliderShape::Box;
  Vec3 center;
  Vec3 size;
  float radius = 0;
  float height = 0;
  int direction = 1;
  Vec3 scale;
  bool operator==(const ShapeInputs&) const = default;
};

struct ColliderSlot {
  Handle handle;  // the Collider; empty while the slot is free
  uint32_t regId = 0;
  bool isTrigger = false;
  bool placed = false;   // present in the Bullet world
  ShapeInputs inputs;
  Pose pose;             // the collider's object in its frame: the world, or its body
  uint64_t stamp = 0;    // the object's transform stamp when `pose` was taken
  ShapeGeometry geometry;
  btTransform local = btTransform::getIdentity();  // the shape in that frame
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btCollisionObject> object;  // static colliders and triggers
  int32_t body = -1;     // the body it moves with
  int32_t child = -1;    // its index in that body's compound (solid colliders only)
  Handle watched;        // the object whose moves it hears of (standing colliders only)
  bool dirty = false;    // in the list to re-read at the next step
};

// What a collider's shape is built from: its kind, fields and world scale.
ShapeInputs InputsOf(const Collider& c, const Vec3& scale);
// The Bullet shape of a collider's geometry.
std::unique_ptr<btCollisionShape> MakeShape(const ShapeGeometry& g);

struct BodySettings {
  float mass = 1;
  float drag = 0;
  float angularDrag = 0;
  float maxAngularVelocity = 0;
  bool useGravity = true;
  bool isKinematic = false;
  bool freezeX = false, freezeY = false, freezeZ = false;
  bool operator==(const BodySettings&) const = default;
};

struct BodySlot {
  Handle handle;  // the PhysicsBody; empty while the slot is free
  uint32_t regId = 0;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> body;
  std::vector<int32_t> children;  // collider slots, in compound child order
  std::vector<int32_t> triggers;  // trigger colliders riding on the body
  Pose written;                   // the object's pose when last synced
  uint64_t writtenStamp = 0;      // the object's transform stamp then: unchanged, so is the pose
  BodySettings settings;          // as applied
  bool inWorld = false;           // added to Bullet's world
};

enum class ContactEvent : uint8_t { TriggerExit, TriggerEnter, TriggerStay, CollisionEnter };

// Two colliders in touch. `first` is the trigger of a trigger pair (the
// earlier registered one when both or neither are).
struct ContactPair {
  uint64_t key = 0;  // first's regId, then second's
  Handle first, second;
  bool operator<(const ContactPair& o) const { return key < o.key; }
  bool operator==(const ContactPair& o) const { return key == o.key; }
};

struct PendingContact {
  ContactEvent kind;
  Handle first, second;
};

class PhysicsSystem final : public WorldSystem {
 public:
  explicit PhysicsSystem(World& world);
  ~PhysicsSystem() override;
  PhysicsSystem(const PhysicsSystem&) = delete;
  PhysicsSystem& operator=(const PhysicsSystem&) = delete;

  // --- joining and leaving (OnEnable / OnDisable)
  void AddBody(PhysicsBody& body);
  void RemoveBody(PhysicsBody& body);
  void AddCollider(Collider& collider);
  void RemoveCollider(Collider& collider);
  // Applies a collider's or body's fields now (their setters call these).
  void RefreshCollider(Collider& collider);
  void RefreshBody(PhysicsBody& body);

  // The Bullet body of a component in this world, or null.
  btRigidBody* RigidBodyOf(const PhysicsBody& body) const;
  // Keeps a body's spin within its maxAngularVelocity.
  void ClampSpin(const PhysicsBody& body);

  // --- the frame
  void StepPhysics(World& world, float dt) override;
  void AfterPhysicsStep(World& world) override;

  // --- queries (direction already unit, reach already capped)
  bool Raycast(const Vec3& origin, const Vec3& direction, float reach, uint32_t layerMask, bool triggers,
               RaycastHit& hit);
  bool SphereCast(const Vec3& origin, float radius, const Vec3& direction, float reach, uint32_t layerMask,
                  bool triggers, RaycastHit& hit);
  size_t OverlapSphere(const Vec3& center, float radius, uint32_t layerMask, bool triggers,
                       std::vector<Collider*>& results);

  // --- used by the query callbacks
  // Whether a collider counts for a query with this mask and trigger choice.
  bool Wanted(int32_t slot, uint32_t layerMask, bool triggers) const;
  // The collider slot behind a Bullet object (and compound child index), or -1.
  int32_t ColliderAt(const btCollisionObject* object, int childIndex) const;
  // The live collider of a slot, or null.
  Collider* ColliderOf(int32_t slot) const;
  // The shape's world position and rotation.
  void ShapeWorldPose(int32_t slot, Vec3& position, Quat& rotation) const;
  const ColliderSlot& colliderSlot(int32_t slot) const { return colliders_[static_cast<size_t>(slot)]; }
  // Every slot, free ones included (an empty handle): for a benchmark that
  // sets up a plain Bullet world with the same shapes and bodies.
  const std::vector<ColliderSlot>& colliderSlots() const { return colliders_; }
  const std::vector<BodySlot>& bodySlots() const { return bodies_; }
  // Calls visit(slot) for every collider behind a Bullet object (a body's compound holds several).
  template <class F>
  void ForEachColliderOf(const btCollisionObject& o, F&& visit) const {
    if (o.getBroadphaseHandle()->m_collisionFilterGroup & kGroupEmpty) return;
    if (o.getUserIndex() >= 0) {
      visit(o.getUserIndex());
    } else if (const int body = o.getUserIndex2() - 1; body >= 0) {
      for (int32_t slot : bodies_[static_cast<size_t>(body)].children) visit(slot);
    }
  }

 private:
  // registration (PhysicsSystem.cpp)
  int32_t AllocCollider();
  int32_t AllocBody();
  PhysicsBody* RegisteredBodyFor(const Collider& collider) const;
  void Place(int32_t slot, Collider& collider);
  void Unplace(int32_t slot);
  void FreeCollider(int32_t slot);
  void DropBody(int32_t body);
  // Rebuilds shape and pose from the component; true when anything changed.
  bool UpdateShape(int32_t slot, const Collider& collider, const Pose& pose);
  void AddStaticObject(int32_t slot);
  // Standing objects (static colliders and triggers) live in the broadphase
  // only: in Bullet's list of objects every step would visit each of them.
  void AddStanding(btCollisionObject& object, int group);
  void RemoveStanding(btCollisionObject& object);
  // Standing colliders hear of their object's moves through its watch.
  void Watch(int32_t slot, SceneObject& object);
  void Unwatch(int32_t slot);
  void MarkDirty(int32_t slot);
  void NoteMoved(SceneObject& object);  // marks the standing colliders at and under it
  void Reinsert(int32_t body);  // mass, flags and group after a structural change
  void ApplyMotionSettings(BodySlot& body);
  // Wakes the bodies near a static collider that moves or goes away, so that
  // none is left resting on nothing.
  void WakeAround(const btCollisionObject& object);
  void ApplyChanges(int32_t body, const BodySettings& next);

  // the step (PhysicsStep.cpp)
  void SyncBodies();
  void SyncColliders();
  void TakeMoves();  // routes the moves of watched objects to their world's service
  // Re-reads one collider from its component; `body` changes are applied at once.
  void SyncCollider(int32_t slot, Collider& collider);
  void WriteBack();

  // queries (PhysicsQueries.cpp): a ray, or a sphere of radius `inflate`
  bool Cast(const Vec3& origin, float inflate, const Vec3& direction, float reach, uint32_t layerMask,
            bool triggers, RaycastHit& hit) const;

  // contacts (PhysicsContacts.cpp)
  void GatherContacts();
  void AddPair(std::vector<ContactPair>& list, int32_t a, int32_t b) const;
  void Deliver(const PendingContact& event);

  // Bullet's world, in construction order (destroyed in reverse).
  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btDbvtBroadphase> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> dynamics_;
  std::unique_ptr<btOverlapFilterCallback> filter_;

  std::vector<ColliderSlot> colliders_;
  std::unique_ptr<btCollisionShape> retired_;  // the shape a rebuild replaced
  std::vector<int32_t> freeColliders_;
  std::vector<int32_t> dirty_;   // standing colliders to re-read at the next step
  std::vector<int32_t> toSync_;  // this step's colliders to re-read, in slot order
  std::vector<Handle> moved_;    // watched objects moved since the last step
  size_t sweep_ = 0;             // next slot checked for a collider freed unseen
  std::vector<BodySlot> bodies_;
  std::vector<int32_t> freeBodies_;
  uint32_t nextRegId_ = 1;

  Vec3 gravity_;
  float dampingDt_ = 0;  // the step the damping factors were worked out for

  // Contact bookkeeping; kept between steps so that nothing allocates once warm.
  std::vector<ContactPair> triggerPairs_, contactPairs_;  // as of the last step
  std::vector<ContactPair> newTriggers_, newContacts_;
  std::vector<PendingContact> pending_, delivering_;
  // The exact touch tests of volume pairs, this step's and the last step's
  // (sorted by key): a pair whose shapes and poses are the same to the bit
  // as last step touches as it did, without the test again.
  struct TouchTest {
    uint64_t key = 0;  // as AddPair's, from the two regIds in the order met
    ShapeGeometry a, b;
    Vec3 pa, pb;
    Quat ra, rb;
    bool touch = false;
    bool operator<(const TouchTest& o) const { return key < o.key; }
  };
  std::vector<TouchTest> touchTests_, lastTouchTests_;
  bool Touch(const ColliderSlot& sa, const PlacedShape& pa, const ColliderSlot& sb, const PlacedShape& pb);

  // Query scratch, kept to avoid allocating per query.
  struct OverlapFound {
    float distance;  // squared, from the query's centre to the collider's
    uint32_t regId;
    int32_t slot;
  };
  std::vector<const btCollisionObject*> overlapObjects_;
  std::vector<OverlapFound> overlapFound_;
};

// No offset and no turn, exactly.
bool IsIdentity(const btTransform& t);

// A body's fields as the service applies them.
BodySettings BodySettingsOf(const PhysicsBody& body);

// The service of a component's world, or null.
PhysicsSystem* PhysicsOf(const Component& component);

}  // namespace hd
