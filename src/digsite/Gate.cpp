/*
 * Counts strikes down from a gate's health and, at zero or on a direct call to Destruct, swaps the
 * standing gate for its broken version. Hit and Destruct share destroyed_, so once the gate is
 * gone, later calls of either do nothing. Destruct saves the gate before it looks for a broken
 * version, so a gate without one is still recorded as destroyed. With one, the pieces get random
 * impulses and go to a shrink sequence that runs on the gate itself.
 */
#include "digsite/Gate.h"

#include "core/Log.h"
#include "core/Physics.h"
#include "core/SceneObject.h"
#include "core/TypeRegistry.h"
#include "core/UiImage.h"
#include "core/World.h"
#include "digsite/RockShrink.h"
#include "shell/SFXManager.h"
#include "shell/SaveManager.h"
#include "util/TarvelUtilities.h"

namespace hd {
namespace {

void PlaySFX(const SFXClip& clip) {
  if (SFXManager* sfx = SFXManager::Instance.Get()) sfx->PlayClip(clip);
}

}  // namespace

HD_COMPONENT(Gate, Behaviour) {
  type.Field("duration", &Gate::duration)
      .Field("health", &Gate::health)
      .Field("destructableGate", &Gate::destructableGate)
      .Field("healthHandler", &Gate::healthHandler)
      .Field("healthFill", &Gate::healthFill)
      .Field("motionType", &Gate::motionType)
      .Field("hitSFX", &Gate::hitSFX)
      .Field("destructionSFX", &Gate::destructionSFX)
      .Method("Hit", &Gate::Hit)
      .Method("Destruct", &Gate::Destruct);
}

void Gate::Start() { Initialise(); }

void Gate::Initialise() {
  if (initialised_) return;
  initialised_ = true;
  currentHealth = health;
}

void Gate::Hit() {
  // The sensor may still hold a destroyed gate as its target: a late strike
  // neither sounds nor destroys it again.
  if (destroyed_) return;
  Initialise();  // struck before its start: count from the full health
  --currentHealth;
  PlaySFX(hitSFX);
  // With health 4, the first strike leaves 3 and a fill of 0.75.
  if (UiImage* fill = healthFill.Get())
    fill->SetFillAmount(TarvelUtilities::Remap(static_cast<float>(currentHealth), 0, static_cast<float>(health), 0, 1));
  if (currentHealth > 0) return;
  if (SceneObject* bar = healthHandler.Get()) bar->SetActive(false);
  Destruct();
}

void Gate::Destruct() {
  if (destroyed_) return;  // destroyed once: one save, one burst of pieces
  destroyed_ = true;
  PlaySFX(destructionSFX);
  // Only the children and the collider go off: the gate's own object stays active, because
  // switching it off would end the shrink sequence started below. This comes before the broken
  // version is switched on, so one that is itself a child still ends up on.
  for (SceneObject* child : object()->children()) child->SetActive(false);
  if (Collider* collider = object()->GetComponent<Collider>()) collider->SetEnabled(false);
  if (SaveManager* saves = SaveManager::instance.Get()) {
    saves->SaveDestroyedDestrcutable(this, 1);
  } else {
    Log::Warning("Gate " + object()->name + ": no save manager in the scene; its destruction is not saved");
  }

  SceneObject* broken = destructableGate.Get();
  if (!broken) return;
  broken->SetActive(true);
  // Along the gate's own right and up axes, never its forward one.
  const Vec3 right = object()->right();
  const Vec3 up = object()->up();
  Random& random = world().random();
  std::vector<Ref<SceneObject>> parts;
  parts.reserve(broken->childCount());
  for (SceneObject* piece : broken->children()) {
    if (PhysicsBody* body = piece->GetComponent<PhysicsBody>()) {
      const int side = random.Range(2, 4);
      const int lift = random.Range(5, 9);
      body->AddForce(right * static_cast<float>(side) + up * static_cast<float>(lift), ForceMode::Impulse);
      const int spin = random.Range(5, 9);
      body->AddTorque(Vec3::One() * static_cast<float>(spin), ForceMode::Impulse);
    }
    // A piece without a PhysicsBody is not thrown but still shrinks away.
    parts.emplace_back(piece);
  }
  StartSequence(C_ExplodeRocks(std::move(parts)));
}

TimedSequence Gate::C_ExplodeRocks(std::vector<Ref<SceneObject>> parts) {
  return C_ShrinkRocks(world(), std::move(parts), duration, motionType);
}

}  // namespace hd
