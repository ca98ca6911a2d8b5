#include "bot/DigGoals.h"

#include "bot/HubSight.h"
#include "bot/LevelRecord.h"
#include "bot/Navigator.h"
#include "bot/Sight.h"
#include "core/SceneObject.h"

namespace hd {
namespace {

// A pick-up counts as reached this close to it (the sensor's volume takes
// it from further off).
constexpr float kPickUpReach = 0.35f;
// A search that found nothing is tried again after this long.
constexpr double kRetrySeconds = 1;
// Turning to face a target: slow enough not to bump it hard.
constexpr float kFacingDeflection = 0.5f;

const SeenTarget* Find(const Sight& sight, const SceneObject* o) {
  for (const SeenTarget& t : sight.targets)
    if (t.object.Get() == o) return &t;
  return nullptr;
}

const SeenPickup* FindPickup(const Sight& sight, const SceneObject* o) {
  for (const SeenPickup& p : sight.pickups)
    if (p.object.Get() == o) return &p;
  return nullptr;
}

}  // namespace

// ---------------------------------------------------------------- pick up

bool PickUpGoal::Choose(BotContext& ctx) {
  target_.Reset();
  if (ctx.sight.pickups.empty() || ctx.now < retryAt_) return false;
  ctx.nav.Survey(ctx.sight, ctx.now);
  float best = NavGrid::kUnreached;
  for (const SeenPickup& p : ctx.sight.pickups) {
    if (ctx.avoid.Has(p.object.Get(), ctx.now)) continue;
    const float cost = ctx.nav.Cost({{p.at, p.at}, kPickUpReach});
    if (cost < best) {
      best = cost;
      target_ = p.object;
      at_ = p.at;
    }
  }
  if (!target_.IsAlive()) retryAt_ = ctx.now + kRetrySeconds;
  return target_.IsAlive();
}

bool PickUpGoal::Wants(BotContext& ctx, bool) {
  if (!ctx.sight.hasMachine) return false;
  if (const SeenPickup* p = FindPickup(ctx.sight, target_.Get()); p && !ctx.avoid.Has(p->object.Get(), ctx.now)) {
    at_ = p->at;
    return true;
  }
  return Choose(ctx);
}

Intent PickUpGoal::Step(BotContext& ctx) {
  bool arrived = false, noWay = false;
  const Vec2 go = ctx.nav.Steer({{at_, at_}, kPickUpReach}, ctx.sight, ctx.now, arrived, noWay);
  if (noWay) {
    Drop(ctx);
    return Intent::Lift();
  }
  // There, but not yet taken: roll over it.
  if (arrived) return SteerAlong(ctx.sight, (at_ - ctx.sight.machineAt).Normalized() * kFacingDeflection);
  return SteerAlong(ctx.sight, go);
}

std::string PickUpGoal::Doing() const { return std::string("pick up at ") + Where(at_); }

void PickUpGoal::Drop(BotContext& ctx) {
  if (SceneObject* o = target_.Get()) ctx.avoid.Add(o, ctx.now + ctx.settings.avoidTargetSeconds);
  target_.Reset();
}

// ---------------------------------------------------------------- dig

bool DigGoal::Choose(BotContext& ctx) {
  target_.Reset();
  if (ctx.sight.targets.empty() || ctx.now < retryAt_) return false;
  ctx.nav.Survey(ctx.sight, ctx.now);
  float best = NavGrid::kUnreached;
  for (const SeenTarget& t : ctx.sight.targets) {
    if (ctx.avoid.Has(t.object.Get(), ctx.now)) continue;
    const float cost = ctx.nav.Cost({t.area, ctx.settings.digReach});
    if (cost < best) {
      best = cost;
      target_ = t.object;
      area_ = t.area;
      gate_ = t.gate;
    }
  }
  if (!target_.IsAlive()) retryAt_ = ctx.now + kRetrySeconds;
  return target_.IsAlive();
}

bool DigGoal::Wants(BotContext& ctx, bool) {
  const Sight& s = ctx.sight;
  if (!s.hasMachine) return false;
  // What the sensor is at is the target: it is in reach already.
  if (s.digging && s.sensorTarget && !ctx.avoid.Has(s.sensorTarget.Get(), ctx.now)) target_ = s.sensorTarget;
  const SeenTarget* t = Find(s, target_.Get());
  if (!t || ctx.avoid.Has(target_.Get(), ctx.now)) {
    if (!Choose(ctx)) return false;
    t = Find(s, target_.Get());
  }
  if (!t) return false;
  area_ = t->area;
  gate_ = t->gate;
  ctx.strikesNext = t->strikesLeft;
  // No energy for a strike (and nothing that digs for free): nothing to do here.
  return s.energy >= s.strikeCost || ctx.hub.highDigRunning;
}

Intent DigGoal::Step(BotContext& ctx) {
  const Sight& s = ctx.sight;
  if (s.digging && s.sensorTarget == target_.Get()) return Intent::Lift();  // the hammer works; hold still
  bool arrived = false, noWay = false;
  const Vec2 go = ctx.nav.Steer({area_, ctx.settings.digReach}, s, ctx.now, arrived, noWay);
  if (noWay) {
    Drop(ctx);
    return Intent::Lift();
  }
  // In reach: turn to it and creep closer until the sensor has it.
  if (arrived) return SteerAlong(s, (area_.Center() - s.machineAt).Normalized() * kFacingDeflection);
  return SteerAlong(s, go);
}

std::string DigGoal::Doing() const {
  return std::string(gate_ ? "dig gate at " : "dig tile at ") + Where(area_.Center());
}

void DigGoal::Drop(BotContext& ctx) {
  if (SceneObject* o = target_.Get()) ctx.avoid.Add(o, ctx.now + ctx.settings.avoidTargetSeconds);
  target_.Reset();
}

}  // namespace hd
