#include "bot/LevelGoals.h"
#include "core/SceneObject.h"

#include <algorithm>

#include "bot/HubSight.h"
#include "bot/Navigator.h"

namespace hd {
namespace {

// A level's first moments: its lists are still filling.
constexpr double kSettleSeconds = 1;
// A tap waits this long for its effect before trying again.
constexpr double kTapRetrySeconds = 1;
// A search that found nothing is tried again after this long.
constexpr double kRetrySeconds = 1;
// After a charge that stopped rising, do not come back at once.
constexpr double kChargeCooldownSeconds = 10;

// Where to stand in a charger: well inside its volume.
Destination Inside(const SeenCharger& c) {
  const Vec2 half = (c.area.max - c.area.min) * 0.5f;
  const float inset = std::min({0.6f, half.x * 0.6f, half.y * 0.6f});
  return {c.area.Grown(-inset), 0, NavZone::None};
}

}  // namespace

// ---------------------------------------------------------------- charge

void ChargeGoal::Reset() {
  hasChosen_ = inside_ = noWay_ = false;
  cooldownUntil_ = retryAt_ = -1;
}

void ChargeGoal::GatherChargers(const BotContext& ctx) {
  chargers_.clear();
  for (const SeenCharger& c : ctx.sight.chargers) chargers_.push_back(c);
  for (const SeenCharger& c : ctx.hub.pads) chargers_.push_back(c);
}

bool ChargeGoal::Choose(BotContext& ctx) {
  hasChosen_ = false;
  ctx.nav.Survey(ctx.sight, ctx.now);
  float best = NavGrid::kUnreached;
  for (const SeenCharger& c : chargers_) {
    const float cost = ctx.nav.Cost(Inside(c));
    if (cost < best) {
      best = cost;
      chosen_ = c;
      hasChosen_ = true;
    }
  }
  return hasChosen_;
}

bool ChargeGoal::Wants(BotContext& ctx, bool running) {
  const Sight& s = ctx.sight;
  GatherChargers(ctx);
  if (!s.hasMachine || chargers_.empty()) return false;
  const bool full = s.energy >= s.capacity - ctx.settings.chargeFullMargin;
  // The high-speed dig strikes for nothing while it runs: dig meanwhile.
  if (ctx.hub.highDigRunning && !s.targets.empty()) return false;
  if (running) {
    if (full || noWay_) return false;
    if (inside_ && ctx.now - lastRise_ > ctx.settings.chargeStallSeconds) {
      cooldownUntil_ = ctx.now + kChargeCooldownSeconds;
      return false;
    }
    return true;
  }
  if (full || s.targets.empty()) return false;
  if (ctx.now < cooldownUntil_ && s.energy >= s.strikeCost) return false;
  if (!LowOnEnergy(ctx) || ctx.now < retryAt_) return false;
  if (Choose(ctx)) return true;
  retryAt_ = ctx.now + kRetrySeconds;
  return false;
}

void ChargeGoal::Begin(BotContext& ctx) {
  inside_ = noWay_ = false;
  lastEnergy_ = ctx.sight.energy;
  lastRise_ = ctx.now;
  if (!hasChosen_) Choose(ctx);
}

Intent ChargeGoal::Step(BotContext& ctx) {
  const Sight& s = ctx.sight;
  if (s.energy > lastEnergy_ + 1e-4f) {
    lastRise_ = ctx.now;
    ctx.progressed = true;
  }
  lastEnergy_ = s.energy;
  if (!hasChosen_ && !Choose(ctx)) {
    noWay_ = true;
    return Intent::Lift();
  }
  bool arrived = false, noWay = false;
  const Vec2 go = ctx.nav.Steer(Inside(chosen_), s, ctx.now, arrived, noWay);
  if (noWay) {
    noWay_ = true;
    return Intent::Lift();
  }
  if (arrived) {
    if (!inside_) lastRise_ = ctx.now;  // the stall clock starts on arrival
    inside_ = true;
    return Intent::Lift();  // stand and charge
  }
  inside_ = false;
  return SteerAlong(s, go);
}

std::string ChargeGoal::Doing() const {
  return std::string(chosen_.pad ? "charge on the pad at " : "charge at the station at ") + Where(chosen_.area.Center());
}

void ChargeGoal::Drop(BotContext& ctx) {
  noWay_ = true;
  cooldownUntil_ = ctx.now + ctx.settings.avoidTargetSeconds;
}

// ---------------------------------------------------------------- next level

bool FinishLevelGoal::Wants(BotContext& ctx, bool) {
  if (!ctx.sight.nextButtonShown || ctx.levelSeconds < kSettleSeconds) return false;
  return ctx.hub.hasMuseum || ctx.idle || ctx.givenUp || ctx.levelSeconds >= ctx.settings.levelSecondsCap;
}

Intent FinishLevelGoal::Step(BotContext& ctx) {
  return TapWhenFree(ctx, ctx.sight.nextButtonPoint, tappedAt_, kTapRetrySeconds);
}

}  // namespace hd
