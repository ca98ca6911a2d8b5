/*
 * Small helpers the goals share: a timed list of objects to leave alone, the energy test, and the
 * code that turns a wish to tap or drive into one frame's finger intent.
 */
#include "bot/Goal.h"
#include "core/SceneObject.h"

#include <algorithm>
#include <cstdio>

#include "bot/Sight.h"

namespace hd {

void AvoidList::Add(SceneObject* object, double until) {
  for (Entry& e : entries_)
    if (e.object == object) {
      e.until = until;
      return;
    }
  entries_.push_back({object, until});
}

bool AvoidList::Has(const SceneObject* object, double now) const {
  // An expired entry stays in the list and just stops matching; Add renews it in place, so an
  // object has one entry at most.
  for (const Entry& e : entries_)
    if (e.object.Get() == object && e.until > now) return true;
  return false;
}

bool LowOnEnergy(const BotContext& ctx) {
  const Sight& s = ctx.sight;
  const int strikes = std::max(ctx.strikesNext, 1);
  // Leaves room for the spare strike: with capacity 10 and cost 1 this is 9, so a target needing
  // 20 strikes asks for 10, a full battery, and one needing 3 asks for 4.
  const int batteryStrikes = std::max(1, static_cast<int>(s.capacity / s.strikeCost) - 1);
  const float need = static_cast<float>(std::min(strikes, batteryStrikes) + 1) * s.strikeCost;
  return s.energy < need;
}

std::string Where(Vec2 at) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "(%.1f, %.1f)", static_cast<double>(at.x), static_cast<double>(at.y));
  return buf;
}

Intent TapWhenFree(BotContext& ctx, Vec2 point, double& tappedAt, double retrySeconds) {
  if (ctx.fingerDown) return Intent::Lift();
  if (tappedAt >= 0 && ctx.now - tappedAt < retrySeconds) return Intent::Lift();
  tappedAt = ctx.now;
  ctx.progressed = true;
  return Intent::Tap(point);
}

Intent SteerAlong(const Sight& sight, Vec2 groundDirection) {
  const float length = std::min(groundDirection.Length(), 1.0f);
  if (length <= 0) return Intent::Lift();
  const Vec2 d = groundDirection.Normalized();
  // The camera's ground axes are at right angles unless it rolls; the
  // normalisation keeps the asked deflection either way.
  const Vec2 stick = Vec2{Vec2::Dot(d, sight.camRight), Vec2::Dot(d, sight.camForward)}.Normalized();
  return Intent::Steer(stick * length);
}

}  // namespace hd
