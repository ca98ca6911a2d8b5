/*
 * Copies the bomb template above the machine, hands the copy its flash count, pushes it with one
 * impulse and scales it in along a curve. A throw is refused while a skill runs, and the scale-in
 * sequence raises that running flag. The sequence does not lower it at its end: the bomb's
 * explosion does.
 */
#include "worldskills/BombSkill.h"

#include <cmath>

#include "core/Log.h"
#include "core/Physics.h"
#include "core/SceneObject.h"
#include "core/TypeRegistry.h"
#include "core/World.h"
#include "worldskills/Bomb.h"
#include "worldskills/SkillEffects.h"

namespace hd {

HD_COMPONENT(BombSkill, Skill) {
  type.Field("bombPrefab", &BombSkill::bombPrefab)
      .Field("playerTransform", &BombSkill::playerTransform)
      .Field("outDuration", &BombSkill::outDuration)
      .Field("scaleCurve", &BombSkill::scaleCurve)
      .Field("force", &BombSkill::force);
}

namespace {

// Truncated toward zero; a count beyond any countdown worth waiting for is capped.
int32_t Flashes(float duration) {
  // NaN would pass both comparisons below, and converting it to an integer is undefined. Otherwise
  // 3.9 gives 3 and -0.5 gives 0.
  if (std::isnan(duration)) return 0;
  constexpr float kMost = 1000000;
  return static_cast<int32_t>(std::trunc(duration < -kMost ? -kMost : (duration > kMost ? kMost : duration)));
}

}  // namespace

void BombSkill::Perform() {
  if (skill_effects::SkillRunning()) return;
  const SceneObject* original = bombPrefab.Get();
  const SceneObject* player = playerTransform.Get();
  if (!original || !player) {
    Log::Warning("BombSkill " + object()->name + ": no bomb template or no machine; nothing is thrown");
    return;
  }
  SceneObject* copy = world().Instantiate(*original, player->position() + Vec3::Up() * kThrowHeight, Quat::Identity());
  if (!copy->activeSelf()) copy->SetActive(true);
  Bomb* thrown = copy->GetComponent<Bomb>();
  if (!thrown) {
    Log::Warning("BombSkill " + object()->name + ": the bomb template carries no Bomb; nothing is thrown");
    world().Destroy(copy);
    return;
  }
  bombObject = copy;
  bomb = thrown;
  bombRb = copy->GetComponent<PhysicsBody>();
  thrown->timer = Flashes(skillDuration);
  if (PhysicsBody* body = bombRb.Get())
    body->AddForce(player->forward() * force.x + Vec3::Up() * force.y, ForceMode::Impulse);
  StartSequence(C_Scale());
}

TimedSequence BombSkill::C_Scale() {
  skill_effects::SetRunning(true);
  // A later throw replaces bombObject, so the sequence holds its own reference and keeps scaling
  // the bomb it began with.
  const Ref<SceneObject> target = bombObject;
  const double start = world().time();
  while (world().time() < start + outDuration) {
    const float s = scaleCurve.Evaluate(static_cast<float>((world().time() - start) / outDuration));
    if (SceneObject* b = target.Get()) b->SetLocalScale({s, s, s});
    co_await NextFrame();
  }
  // The last frame in the loop falls short of the curve's end, so full size is set outright. An
  // outDuration of 0 comes straight here without dividing by it.
  if (SceneObject* b = target.Get()) b->SetLocalScale(Vec3::One());
}

}  // namespace hd
