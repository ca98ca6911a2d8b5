// Trigger and collision bookkeeping. Pairs are read from Bullet's contact
// manifolds after the step, compared with the previous step's, and turned
// into events that AfterPhysicsStep hands to behaviours: gameplay never runs
// inside Bullet.
#include <algorithm>
#include <cstring>

#include "platform/physics/PhysicsSystem.h"

namespace hd {
namespace {

// Pairs in `a` that are not in `b` (both sorted), as events of one kind.
void Difference(const std::vector<ContactPair>& a, const std::vector<ContactPair>& b, ContactEvent kind,
                std::vector<PendingContact>& out) {
  size_t j = 0;
  for (const ContactPair& p : a) {
    while (j < b.size() && b[j].key < p.key) ++j;
    if (j < b.size() && b[j].key == p.key) continue;
    out.push_back({kind, p.first, p.second});
  }
}

void SortUnique(std::vector<ContactPair>& v) {
  std::sort(v.begin(), v.end());
  v.erase(std::unique(v.begin(), v.end()), v.end());
}

}  // namespace

int32_t PhysicsSystem::ColliderAt(const btCollisionObject* o, int childIndex) const {
  const int own = o->getUserIndex();
  if (own >= 0) return own;
  const int body = o->getUserIndex2() - 1;
  if (body < 0 || static_cast<size_t>(body) >= bodies_.size()) return -1;
  const std::vector<int32_t>& children = bodies_[static_cast<size_t>(body)].children;
  if (childIndex < 0 && children.size() == 1) return children[0];  // the shape alone, without a compound
  if (childIndex < 0 || static_cast<size_t>(childIndex) >= children.size()) return -1;
  return children[static_cast<size_t>(childIndex)];
}

void PhysicsSystem::AddPair(std::vector<ContactPair>& list, int32_t ia, int32_t ib) const {
  const ColliderSlot& a = colliders_[static_cast<size_t>(ia)];
  const ColliderSlot& b = colliders_[static_cast<size_t>(ib)];
  const bool aFirst = a.isTrigger != b.isTrigger ? a.isTrigger : a.regId < b.regId;
  const ColliderSlot& f = aFirst ? a : b;
  const ColliderSlot& s = aFirst ? b : a;
  list.push_back({(static_cast<uint64_t>(f.regId) << 32) | s.regId, f.handle, s.handle});
}

bool PhysicsSystem::Touch(const ColliderSlot& sa, const PlacedShape& pa, const ColliderSlot& sb,
                          const PlacedShape& pb) {
  TouchTest t;
  t.key = (static_cast<uint64_t>(sa.regId) << 32) | sb.regId;
  t.a = sa.geometry;
  t.b = sb.geometry;
  t.pa = pa.position;
  t.pb = pb.position;
  t.ra = pa.rotation;
  t.rb = pb.rotation;
  // Bit for bit: the test is a pure function of these, so the same bits give the same answer.
  auto same = [](const TouchTest& x, const TouchTest& y) {
    return std::memcmp(&x.a, &y.a, sizeof(x.a)) == 0 && std::memcmp(&x.b, &y.b, sizeof(x.b)) == 0 &&
           std::memcmp(&x.pa, &y.pa, sizeof(x.pa)) == 0 && std::memcmp(&x.pb, &y.pb, sizeof(x.pb)) == 0 &&
           std::memcmp(&x.ra, &y.ra, sizeof(x.ra)) == 0 && std::memcmp(&x.rb, &y.rb, sizeof(x.rb)) == 0;
  };
  const auto it = std::lower_bound(lastTouchTests_.begin(), lastTouchTests_.end(), t);
  if (it != lastTouchTests_.end() && it->key == t.key && same(*it, t))
    t.touch = it->touch;
  else
    t.touch = ShapesTouch(pa, pb);
  touchTests_.push_back(t);
  return t.touch;
}

void PhysicsSystem::GatherContacts() {
  newTriggers_.clear();
  newContacts_.clear();
  // Collisions: Bullet's contact manifolds (volumes never get one, see NearCallback).
  const int n = dispatcher_->getNumManifolds();
  for (int i = 0; i < n; ++i) {
    const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
    if (m->getNumContacts() == 0) continue;
    // All points of a manifold belong to one pair of shapes (a compound
    // gets one manifold per child).
    const btManifoldPoint& p0 = m->getContactPoint(0);
    const int32_t a = ColliderAt(m->getBody0(), p0.m_index0);
    const int32_t b = ColliderAt(m->getBody1(), p0.m_index1);
    if (a >= 0 && b >= 0 && a != b) AddPair(newContacts_, a, b);
  }
  // Volumes: every broadphase pair with a trigger in it, tested exactly
  // where everything stands after the step.
  const btBroadphasePairArray& pairs = dynamics_->getPairCache()->getOverlappingPairArray();
  for (int i = 0; i < pairs.size(); ++i) {
    const btBroadphasePair& pair = pairs[i];
    if (!((pair.m_pProxy0->m_collisionFilterGroup | pair.m_pProxy1->m_collisionFilterGroup) & kGroupTrigger)) continue;
    const auto& o0 = *static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto& o1 = *static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    ForEachColliderOf(o0, [&](int32_t a) {
      ForEachColliderOf(o1, [&](int32_t b) {
        const ColliderSlot& sa = colliders_[static_cast<size_t>(a)];
        const ColliderSlot& sb = colliders_[static_cast<size_t>(b)];
        if (!sa.isTrigger && !sb.isTrigger) return;
        PlacedShape pa{&sa.geometry, {}, {}}, pb{&sb.geometry, {}, {}};
        ShapeWorldPose(a, pa.position, pa.rotation);
        ShapeWorldPose(b, pb.position, pb.rotation);
        if (Touch(sa, pa, sb, pb)) AddPair(newTriggers_, a, b);
      });
    });
  }
  std::sort(touchTests_.begin(), touchTests_.end());
  lastTouchTests_.swap(touchTests_);
  touchTests_.clear();
  SortUnique(newTriggers_);
  SortUnique(newContacts_);

  // Exits first, so that moving from one volume into the next in a single
  // step reads as leaving the first, then entering the second.
  Difference(triggerPairs_, newTriggers_, ContactEvent::TriggerExit, pending_);
  Difference(newTriggers_, triggerPairs_, ContactEvent::TriggerEnter, pending_);
  for (const ContactPair& p : newTriggers_) pending_.push_back({ContactEvent::TriggerStay, p.first, p.second});
  Difference(newContacts_, contactPairs_, ContactEvent::CollisionEnter, pending_);
  triggerPairs_.swap(newTriggers_);
  contactPairs_.swap(newContacts_);
}

void PhysicsSystem::AfterPhysicsStep(World&) {
  // Callbacks may switch colliders on and off, create and destroy: deliver
  // from a list of our own, which nothing they do can touch.
  delivering_.swap(pending_);
  pending_.clear();
  for (const PendingContact& e : delivering_) Deliver(e);
  delivering_.clear();
}

namespace {

void Call(Behaviour& b, ContactEvent kind, Collider& other) {
  switch (kind) {
    case ContactEvent::TriggerEnter: b.OnTriggerEnter(other); break;
    case ContactEvent::TriggerStay: b.OnTriggerStay(other); break;
    case ContactEvent::TriggerExit: b.OnTriggerExit(other); break;
    case ContactEvent::CollisionEnter: b.OnCollisionEnter(other); break;
  }
}

// Every live behaviour on `o`, in component order. By index: a callback may
// add components.
unsigned HookOf(ContactEvent kind) {
  switch (kind) {
    case ContactEvent::TriggerEnter: return detail::kHookTriggerEnter;
    case ContactEvent::TriggerStay: return detail::kHookTriggerStay;
    case ContactEvent::TriggerExit: return detail::kHookTriggerExit;
    case ContactEvent::CollisionEnter: return detail::kHookCollisionEnter;
  }
  return 0;
}

// Only behaviours whose type overrides the hook are called: the others' is empty.
void CallOn(SceneObject& o, ContactEvent kind, const Ref<Collider>& other) {
  const unsigned hook = HookOf(kind);
  for (size_t i = 0; i < o.components().size(); ++i) {
    Component* component = o.components()[i].get();
    if (!(component->hookMask() & hook) || !component->isActiveAndEnabled()) continue;
    Collider* c = other.Get();
    if (!c) return;
    Call(*static_cast<Behaviour*>(component), kind, *c);  // the bits are only a behaviour's
  }
}

// The collider's object, then its body's object when that is another one.
void DeliverTo(const Ref<Collider>& self, ContactEvent kind, const Ref<Collider>& other) {
  Collider* c = self.Get();
  if (!c || !c->object()) return;
  SceneObject* own = c->object();
  // Nobody on the way to the root takes this kind of contact: nothing to look up.
  const unsigned hook = HookOf(kind);
  bool anyone = false;
  for (const SceneObject* o = own; o && !anyone; o = o->parent())
    for (const auto& component : o->components()) anyone = anyone || (component->hookMask() & hook);
  if (!anyone) return;
  PhysicsBody* body = c->attachedBody();
  Ref<SceneObject> bodyObject = body && body->object() != own ? body->object() : nullptr;
  CallOn(*own, kind, other);
  if (SceneObject* bo = bodyObject.Get()) CallOn(*bo, kind, other);
}

}  // namespace

void PhysicsSystem::Deliver(const PendingContact& e) {
  Ref<Collider> first, second;
  first.SetHandle(e.first);
  second.SetHandle(e.second);
  // A collider destroyed since the step has nobody to be told about.
  if (!first || !second) return;
  DeliverTo(first, e.kind, second);
  DeliverTo(second, e.kind, first);
}

}  // namespace hd
