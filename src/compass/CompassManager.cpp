/*
 * Turns its object towards a chosen destination. LookAt shows the arrow and picks the destination,
 * Update steers frame by frame, and CheckArrived hides the arrow and clears the target, which
 * leaves Update idle. Update also slides a guide object along z between destination and machine,
 * and aims at that guide while the two differ in height.
 */
#include "compass/CompassManager.h"

#include <cmath>

#include "core/Mathf.h"
#include "core/TypeRegistry.h"
#include "core/World.h"
#include "util/TarvelUtilities.h"

namespace hd {
namespace {

constexpr float kLevelTolerance = 0.1f;  // within this height the arrow stays horizontal
constexpr float kTurnRate = 5.0f;        // interpolation factor per second

}  // namespace

HD_ENUM(TargetType, {"Null", 0}, {"GasStation", 1}, {"Musuem", 2}, {"UpgradeShop", 3});

HD_RECORD(Target) { type.Field("targetTransform", &Target::targetTransform).Field("targetType", &Target::targetType); }

HD_COMPONENT(CompassManager, Behaviour) {
  type.Field("targets", &CompassManager::targets)
      .Field("slopSeparatorTransform", &CompassManager::slopSeparatorTransform)
      .Field("playerTransform", &CompassManager::playerTransform)
      .Method("CheckArrived", &CompassManager::CheckArrived)
      .Method("LookAt", &CompassManager::LookAt);
}

void CompassManager::Awake() {
  instace = this;
  compassObject = object()->GetChild(0);
}

void CompassManager::LookAt(TargetType targetType) {
  if (SceneObject* arrow = compassObject.Get()) arrow->SetActive(true);
  // The search runs to the end of the list, so the last entry of a type wins.
  for (const Target& t : targets) {
    if (t.targetType != targetType) continue;
    targetTransform = t.targetTransform;
    currentTarget = targetType;
  }
}

void CompassManager::CheckArrived() {
  if (SceneObject* arrow = compassObject.Get()) arrow->SetActive(false);
  targetTransform.Reset();
  currentTarget = TargetType::Null;
}

void CompassManager::Update() {
  SceneObject* target = targetTransform.Get();
  if (!target) return;
  SceneObject* guide = slopSeparatorTransform.Get();
  SceneObject* player = playerTransform.Get();
  if (!guide || !player) return;

  const Vec3 g = guide->position();
  const Vec3 p = player->position();
  const Vec3 t = target->position();

  // How far along from the destination to the machine the guide lies.
  const float playerDistance = Vec3::Distance(p, t);
  // With the guide 5 from the destination and the machine 20, r is 0.25: for z of 10 at the
  // destination and 30 at the machine, the guide goes to 15. The clamp keeps it from passing the
  // machine.
  const float r = Mathf::Clamp01(TarvelUtilities::Remap(Vec3::Distance(g, t), 0.0f, playerDistance, 0.0f, 1.0f));
  const Vec3 guideAt{g.x, g.y, t.z + r * (p.z - t.z)};
  guide->SetPosition(guideAt);

  SceneObject& self = *object();
  const Vec3 c = self.position();
  const Vec3 direction = std::fabs(p.y - g.y) < kLevelTolerance ? Vec3{t.x - c.x, 0.0f, t.z - c.z} : guideAt - c;
  const Vec3 forward = direction.Normalized();
  // Standing on the spot aimed at has no direction: keep the last one.
  if (forward != Vec3::Zero()) lookDirection = Quat::LookRotation(forward, Vec3::Up());

  // The factor scales with frame time: at 0.02 seconds it is 0.1, a tenth of the remaining turn,
  // so the arrow eases in.
  self.SetRotation(Quat::Lerp(self.rotation(), lookDirection, kTurnRate * world().deltaTime()));
}

}  // namespace hd
