/*
 * Takes a thrown bomb from its creation to its blast. Awake can switch its colliders off, and
 * FixedUpdate switches them back on once the thrower is clear. The first collision then starts the
 * flashing countdown. Explode is reached from that countdown or from a fuse begun in Start, which
 * acts only if no contact has come. The overlap test and the blast share one result buffer, so
 * neither may rely on what the other left in it.
 */
#include "worldskills/Bomb.h"

#include <cmath>

#include "core/Log.h"
#include "core/Mathf.h"
#include "core/MeshRenderer.h"
#include "core/Physics.h"
#include "core/SceneObject.h"
#include "core/TypeRegistry.h"
#include "core/World.h"
#include "digsite/Gate.h"
#include "digsite/IDestructable.h"
#include "digsite/Tile.h"
#include "worldskills/SkillEffects.h"

namespace hd {

HD_COMPONENT(Bomb, Behaviour) {
  type.Field("meshRenderers", &Bomb::meshRenderers)
      .Field("defaultColor", &Bomb::defaultColor)
      .Field("effectColor", &Bomb::effectColor)
      .Field("flickDuration", &Bomb::flickDuration)
      .Field("timer", &Bomb::timer)
      .Field("tilesToDestroy", &Bomb::tilesToDestroy)
      .Field("radius", &Bomb::radius)
      .Field("destructableMask", &Bomb::destructableMask)
      .Field("bombEffect", &Bomb::bombEffect)
      .Field("explodeSFX", &Bomb::explodeSFX)
      .Field("counterDuration", &Bomb::counterDuration)
      .Field("lifeWithoutContact", &Bomb::lifeWithoutContact)
      .Field("throwerLayers", &Bomb::throwerLayers);
}

namespace {

constexpr float kSpin = 2;  // the spin impulse at the start: up to this about each axis

// A sphere around the collider as it stands in the world.
float ReachOf(const Collider& c) {
  const Vec3 s = c.object()->lossyScale();
  const float scale = Mathf::Max(std::fabs(s.x), Mathf::Max(std::fabs(s.y), std::fabs(s.z)));
  switch (c.shape()) {
    case ColliderShape::Sphere: return static_cast<const SphereCollider&>(c).radius * scale;
    // Half the diagonal reaches the corners: a size of (2, 2, 1) has length 3, half of that is
    // 1.5, and a largest scale of 2 makes the reach 3.
    case ColliderShape::Box: return static_cast<const BoxCollider&>(c).size.Length() * 0.5f * scale;
    case ColliderShape::Capsule: {
      const auto& capsule = static_cast<const CapsuleCollider&>(c);
      return Mathf::Max(capsule.radius, capsule.height * 0.5f) * scale;
    }
  }
  return 0;
}

}  // namespace

void Bomb::Awake() {
  if (throwerLayers == 0) return;
  for (Collider* c : object()->GetComponentsInChildren<Collider>(true)) {
    // Triggers and colliders already off are not remembered, so the release in FixedUpdate cannot
    // switch on one that was off before.
    if (c->isTrigger || !c->enabled()) continue;
    c->SetEnabled(false);
    held_.emplace_back(c);
  }
}

void Bomb::Start() {
  if (PhysicsBody* body = object()->GetComponent<PhysicsBody>()) {
    Random& random = world().random();
    const float x = random.Value(), y = random.Value(), z = random.Value();
    body->AddTorque(Vec3{x, y, z} * kSpin, ForceMode::Impulse);
  }
  StartSequence(C_Fuse());
}

void Bomb::FixedUpdate() {
  // The colliders are released together: one that still overlaps the thrower keeps all of them
  // off. After the release the list is empty and no more queries are made.
  if (held_.empty() || OverlapsThrower()) return;
  for (const Ref<Collider>& c : held_)
    if (Collider* collider = c.Get()) collider->SetEnabled(true);
  held_.clear();
}

bool Bomb::OverlapsThrower() {
  for (const Ref<Collider>& ref : held_) {
    const Collider* c = ref.Get();
    if (!c) continue;
    const Vec3 centre = c->object()->TransformPoint(c->center);
    if (Physics::OverlapSphere(centre, ReachOf(*c), found_, throwerLayers, QueryTriggerInteraction::Ignore) > 0)
      return true;
  }
  return false;
}

void Bomb::OnCollisionEnter(Collider& other) {
  // Later contacts start no second countdown. They also never make the bomb kinematic, so one that
  // met a gate first keeps moving under physics while it counts down.
  if (isStarted) return;
  StartSequence(C_Counter());
  // A gate lets the bomb bounce on: it still counts down from here.
  const SceneObject* hit = other.object();
  if (!hit || !hit->GetComponent<Gate>())
    if (PhysicsBody* body = object()->GetComponent<PhysicsBody>()) body->SetKinematic(true);
  isStarted = true;
}

TimedSequence Bomb::C_Counter() {
  // Each flash and its pause, then the next flash, as one loop.
  while (currentCount < timer) {
    ChangeColor(effectColor);
    co_await WaitSeconds(flickDuration);
    ChangeColor(defaultColor);
    co_await WaitSeconds(counterDuration);
    counterDuration -= kPauseStep;
    ++currentCount;
  }
  Explode();
}

TimedSequence Bomb::C_Fuse() {
  co_await WaitSeconds(lifeWithoutContact);
  // After a contact the countdown alone sets the moment of the blast, even if it is still flashing
  // when the fuse runs out.
  if (!isStarted) Explode();
}

void Bomb::ChangeColor(ColorRGBA color) {
  for (const Ref<MeshRenderer>& ref : meshRenderers)
    if (MeshRenderer* r = ref.Get()) r->material().color = color;
}

bool Bomb::IsOwn(const Collider& collider) const {
  const SceneObject* o = collider.object();
  return o && (o == object() || o->IsChildOf(object()));
}

void Bomb::DestroySurroundings() {
  Physics::OverlapSphere(object()->position(), radius, found_, destructableMask);
  int32_t handled = 0;
  for (Collider* c : found_) {
    if (handled >= tilesToDestroy) break;
    // The bomb's own colliders would use up the slots meant for tiles.
    if (IsOwn(*c)) continue;
    // Counted before the collider is examined, so one that is neither a tile nor destructible
    // takes a slot too.
    ++handled;
    SceneObject* o = c->object();
    if (!o) continue;
    if (Tile* tile = o->GetComponent<Tile>()) tile->HitTile(kTileStrike);
    // The first destructible ends the blast: colliders after it in the results are not struck,
    // even with slots left.
    if (IDestructable* destructable = o->GetComponent<IDestructable>()) {
      destructable->Destruct();
      break;
    }
  }
  found_.clear();
}

void Bomb::Explode() {
  if (exploded_) return;
  // Set before anything is struck, so that a call coming back here during the strikes does
  // nothing.
  exploded_ = true;
  DestroySurroundings();
  skill_effects::SetRunning(false);
  skill_effects::PlaySFX(explodeSFX);
  if (const SceneObject* effect = bombEffect.Get()) {
    SceneObject* copy = world().Instantiate(*effect, object()->position(), Quat::Identity());
    if (!copy->activeSelf()) copy->SetActive(true);
  }
  // Last: switching the bomb off ends the sequence this runs in.
  object()->SetActive(false);
}

}  // namespace hd
