#include "worldskills/Sonar.h"

#include <algorithm>

#include "core/Mathf.h"
#include "core/OutlineHighlight.h"
#include "core/ParticleEffect.h"
#include "core/SceneObject.h"
#include "core/TypeRegistry.h"
#include "core/World.h"
#include "digsite/Tile.h"
#include "rewards/Pickable.h"
#include "util/CustomTrigger.h"
#include "util/TarvelUtilities.h"
#include "worldskills/SkillEffects.h"

namespace hd {

HD_COMPONENT(Sonar, Behaviour) {
  type.Field("maxScale", &Sonar::maxScale)
      .Field("durationToMaxScale", &Sonar::durationToMaxScale)
      .Field("yOffset", &Sonar::yOffset)
      .Field("collectibleVisibleDuration", &Sonar::collectibleVisibleDuration)
      .Field("playerTransform", &Sonar::playerTransform)
      .Field("sonarTrigger", &Sonar::sonarTrigger)
      .Field("scanSFX", &Sonar::scanSFX)
      .Method("Pulse", &Sonar::Pulse)
      .Method("StopPulse", &Sonar::StopPulse);
}

ParticleEffect* Sonar::Effect() const { return object()->GetComponentInChildren<ParticleEffect>(true); }

void Sonar::Start() {
  if (CustomTrigger* trigger = sonarTrigger.Get()) trigger->OnEnter.Add(this, &Sonar::OnCollectibleEnter);
  maxSize = Vec3{maxScale, maxScale, maxScale};
  if (ParticleEffect* effect = Effect()) {
    effect->Stop();
    effect->lifetime = durationToMaxScale;
  }
}

void Sonar::OnDisable() {
  // The reveal sequences end with the sonar: their outlines go off now.
  for (const Ref<OutlineHighlight>& ref : shown_)
    if (OutlineHighlight* outline = ref.Get(); outline && outline->enabled()) outline->SetEnabled(false);
  shown_.clear();
  canPulse = false;
  if (CustomTrigger* trigger = sonarTrigger.Get()) trigger->SetCollider(false);
  object()->SetLocalScale(Vec3::Zero());
}

void Sonar::Pulse() {
  canPulse = true;
  StopSequence(pulsingEnumerator);
  pulsingEnumerator = StartSequence(C_Pulsing());
}

void Sonar::StopPulse() { canPulse = false; }

TimedSequence Sonar::C_Pulsing() {
  CustomTrigger* trigger = sonarTrigger.Get();
  if (trigger) trigger->SetCollider(true);
  SceneObject& pulse = *object();
  for (;;) {
    if (!canPulse) {
      if (CustomTrigger* t = sonarTrigger.Get()) t->SetCollider(false);
      // Out of sight until the next sweep: left at full size, whatever the
      // pulse object shows would stand on the dig site for good.
      pulse.SetLocalScale(Vec3::Zero());
      co_return;
    }
    skill_effects::PlaySFX(scanSFX);
    const SceneObject* player = playerTransform.Get();
    const Vec3 origin = player ? player->position() : pulse.position();
    pulse.SetPositionAndRotation(origin + Vec3::Up() * yOffset, player ? player->rotation() : pulse.rotation());
    pulse.SetLocalScale(Vec3::Zero());
    ParticleEffect* effect = Effect();
    if (effect) effect->Play();
    const double start = world().time();
    // Straight growth; the pulse stays where it started while it grows.
    while (world().time() < start + durationToMaxScale) {
      const float f = Mathf::Clamp01(static_cast<float>((world().time() - start) / durationToMaxScale));
      pulse.SetLocalScale(maxSize * f);
      co_await NextFrame();
    }
    if ((effect = Effect())) effect->Stop();
    player = playerTransform.Get();
    const Vec3 at = player ? player->position() : pulse.position();
    pulse.SetPosition({at.x, pulse.position().y + yOffset, at.z});
    pulse.SetLocalScale(maxSize);
    co_await NextFrame();
    // A pulse that takes no time would start again, sound and all, every
    // frame: it is given once and held until the sweep stops it.
    if (!(durationToMaxScale > 0))
      while (canPulse) co_await NextFrame();
  }
}

void Sonar::OnCollectibleEnter(Collider* collider) {
  SceneObject* o = collider ? collider->object() : nullptr;
  if (!o) return;
  // A standing tile keeps the pick-up it hides out of reach (its colliders
  // stay off until the tile is gone), so the pulse finds the tile and shows
  // what it hides through it. The tile's own outline marks the dig target
  // and is left to the dig sensor: drawn around the tile, it would also
  // swallow the outline of the pick-up inside.
  if (Tile* tile = o->GetComponent<Tile>(); tile && !tile->IsDead()) {
    if (const Pickable* hidden = tile->hiddenObject.Get()) {
      tile->WakeHiddenObject();  // asleep inside the standing block until now
      Reveal(hidden->object()->GetComponent<OutlineHighlight>());
    }
    return;
  }
  Reveal(o->GetComponent<OutlineHighlight>());
}

void Sonar::Reveal(OutlineHighlight* outline) {
  // One that is on already is left alone: revealed once per visible period.
  if (!outline || outline->enabled()) return;
  StartSequence(C_ShowCollectibleOutline(outline));
}

TimedSequence Sonar::C_ShowCollectibleOutline(Ref<OutlineHighlight> outline) {
  if (OutlineHighlight* o = outline.Get()) o->SetEnabled(true);
  shown_.push_back(outline);
  co_await TarvelUtilities::GetWaitForSeconds(collectibleVisibleDuration);
  if (OutlineHighlight* o = outline.Get()) o->SetEnabled(false);
  shown_.erase(std::remove(shown_.begin(), shown_.end(), outline), shown_.end());
}

}  // namespace hd
