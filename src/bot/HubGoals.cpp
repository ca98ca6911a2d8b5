#include "bot/HubGoals.h"
#include "core/SceneObject.h"

#include <algorithm>

#include "bot/Sight.h"
#include "core/UiButton.h"

namespace hd {
namespace {

constexpr std::string_view kRadar = "RADAR_SKILL";
constexpr std::string_view kBomb = "BOMB_SKILL";
constexpr std::string_view kHighDig = "HIGH_DIG_SPEED";

// Digging power lasts only for its level: worth it while this many stand.
constexpr int kPowerWorthTargets = 10;
// A tap that changed nothing is tried this many times, this far apart.
constexpr int kTapTries = 3;
constexpr double kTapRetrySeconds = 0.6;
// A shop's buttons take a moment to show once the machine is in.
constexpr double kShopOpenSeconds = 3;
constexpr int kMostPerVisit = 5;
constexpr float kZoneInset = 0.5f;

Destination InsideZone(const SeenZone& z, NavZone kind) {
  const Vec2 half = (z.area.max - z.area.min) * 0.5f;
  const float inset = std::min({kZoneInset, half.x * 0.6f, half.y * 0.6f});
  return {z.area.Grown(-inset), 0, kind};
}

int TargetsNear(const Sight& s, Vec2 at, float reach) {
  int n = 0;
  for (const SeenTarget& t : s.targets) n += t.area.DistanceTo(at) <= reach ? 1 : 0;
  return n;
}

}  // namespace

// ---------------------------------------------------------------- deliver bones

bool DeliverBonesGoal::Wants(BotContext& ctx, bool running) {
  const Sight& s = ctx.sight;
  const HubSight& h = ctx.hub;
  if (!s.hasMachine || !h.museum.present || s.bone <= 0 || ctx.now < cooldownUntil_) return false;
  if (running) return true;
  bool bonesAround = false;
  for (const SeenPickup& p : s.pickups) bonesAround = bonesAround || p.bone;
  const bool meetsTarget = h.hasMuseum && h.museumTarget > 0 && h.museumBones + s.bone >= h.museumTarget;
  const bool nothingLeft = s.targets.empty() && !bonesAround;
  return s.bone >= ctx.settings.bonesPerDelivery || meetsTarget || nothingLeft;
}

Intent DeliverBonesGoal::Step(BotContext& ctx) {
  const Destination d = InsideZone(ctx.hub.museum, NavZone::None);
  at_ = d.area.Center();
  bool arrived = false, noWay = false;
  const Vec2 go = ctx.nav.Steer(d, ctx.sight, ctx.now, arrived, noWay);
  if (noWay) {
    Drop(ctx);
    return Intent::Lift();
  }
  if (arrived) return Intent::Lift();  // the zone takes them on entry
  return SteerAlong(ctx.sight, go);
}

std::string DeliverBonesGoal::Doing() const { return "deliver bones at " + Where(at_); }

// ---------------------------------------------------------------- use a skill

void UseSkillGoal::Reset() {
  skill_.clear();
  taps_ = 0;
  tappedAt_ = cooldownUntil_ = -1;
  lastRadarAt_ = -1e9;
}

bool UseSkillGoal::Pays(const BotContext& ctx, const std::string& id, double lastRadarAt) {
  const Sight& s = ctx.sight;
  const BotSettings& k = ctx.settings;
  if (!s.hasMachine) return false;
  if (id == kBomb)
    return TargetsNear(s, s.machineAt + s.facing * (k.bombReach * 0.5f), k.bombReach) >= k.bombTilesWorthIt;
  if (id == kHighDig) {
    // Low on energy with tiles in front: the free strikes stand in for a
    // trip to the charger. The nearest of them must be in reach already.
    const bool low = s.energy < s.capacity * k.highDigEnergyShare || LowOnEnergy(ctx);
    const bool inReach = s.sensorTarget || TargetsNear(s, s.machineAt, k.digReach) > 0;
    return low && inReach &&
           TargetsNear(s, s.machineAt + s.facing * (k.highDigReach * 0.5f), k.highDigReach) >= k.highDigTiles;
  }
  if (id == kRadar) return s.hiddenPickups > 0 && ctx.now - lastRadarAt >= k.radarEverySeconds;
  return false;
}

const SeenSkillButton* UseSkillGoal::Button(const BotContext& ctx) const {
  for (const SeenSkillButton& b : ctx.hub.skillButtons)
    if (b.skillId == skill_) return &b;
  return nullptr;
}

bool UseSkillGoal::Wants(BotContext& ctx, bool running) {
  // A sweep it started runs its course: a touch of the stick would end it.
  if (running && skill_ == kRadar && ctx.hub.radarRunning) {
    lastRadarAt_ = ctx.now;
    ctx.progressed = true;
    return true;
  }
  // While the game holds the stick (a shop, a celebration) no skill pays.
  if (ctx.hub.skillRunning || ctx.now < cooldownUntil_ || !ctx.sight.stickLive) return false;
  if (running) {
    const SeenSkillButton* b = Button(ctx);
    if (b && b->held < heldBefore_) {  // spent: done
      if (skill_ == kRadar) lastRadarAt_ = ctx.now;
      return false;
    }
    if (taps_ >= kTapTries && ctx.now - tappedAt_ >= kTapRetrySeconds) {
      Drop(ctx);
      return false;
    }
    return b && b->held > 0;
  }
  for (const SeenSkillButton& b : ctx.hub.skillButtons) {
    if (b.held <= 0 || !b.pays || !Pays(ctx, b.skillId, lastRadarAt_)) continue;
    // The skill store switches the skill buttons off while the machine is in it.
    const UiButton* button = b.use.button.Get();
    if (!button || !button->interactable) continue;
    skill_ = b.skillId;
    heldBefore_ = b.held;
    taps_ = 0;
    tappedAt_ = -1;
    return true;
  }
  return false;
}

Intent UseSkillGoal::Step(BotContext& ctx) {
  const SeenSkillButton* b = Button(ctx);
  if (!b || ctx.hub.skillRunning) return Intent::Lift();
  double before = tappedAt_;
  Intent tap = Intent::Lift();
  if (b->use.ready) {
    tap = TapWhenFree(ctx, b->use.point, tappedAt_, kTapRetrySeconds);
  } else if (!ctx.hub.skillsPanelShown && ctx.hub.skillsToggle.ready) {
    tap = TapWhenFree(ctx, ctx.hub.skillsToggle.point, tappedAt_, kTapRetrySeconds);
  }
  if (tappedAt_ != before) ++taps_;
  return tap;
}

// ---------------------------------------------------------------- shops

void ShopGoal::Reset() {
  phase_ = Phase::Done;
  cooldownUntil_ = tappedAt_ = -1;
  bought_ = 0;
}

bool ShopGoal::Wants(BotContext& ctx, bool running) {
  if (!ctx.sight.hasMachine || !Zone(ctx).present) return false;
  // Once in, the visit is seen through: the shop holds the machine until
  // its back button is tapped, whatever else came up meanwhile.
  if (running || phase_ == Phase::Shop || phase_ == Phase::Leave) return phase_ != Phase::Done;
  int price = 0;
  return ctx.now >= cooldownUntil_ && Pick(ctx, price) != nullptr;
}

void ShopGoal::Begin(BotContext& ctx) {
  if (phase_ == Phase::Shop || phase_ == Phase::Leave) return;  // a visit taken up again
  phase_ = Phase::Drive;
  phaseAt_ = ctx.now;
  bought_ = 0;
  tappedAt_ = -1;
}

Intent ShopGoal::Step(BotContext& ctx) {
  const Sight& s = ctx.sight;
  const auto enter = [&](Phase p) {
    phase_ = p;
    phaseAt_ = ctx.now;
  };
  switch (phase_) {
    case Phase::Drive: {
      bool arrived = false, noWay = false;
      const Vec2 go = ctx.nav.Steer(InsideZone(Zone(ctx), ZoneKind()), s, ctx.now, arrived, noWay);
      if (noWay) {
        Drop(ctx);
        enter(Phase::Done);
        return Intent::Lift();
      }
      // The shop takes the machine over as it enters: the stick stops.
      if (arrived || !s.stickLive) {
        enter(Phase::Shop);
        return Intent::Lift();
      }
      return SteerAlong(s, go);
    }
    case Phase::Shop: {
      int price = 0;
      const SeenButton* buy = Pick(ctx, price);
      if (!buy || bought_ >= kMostPerVisit) {
        enter(Phase::Leave);
        return Intent::Lift();
      }
      if (!buy->ready) {
        if (ctx.now - phaseAt_ > kShopOpenSeconds) enter(Phase::Leave);
        return Intent::Lift();
      }
      const double before = tappedAt_;
      const Intent tap = TapWhenFree(ctx, buy->point, tappedAt_, kTapRetrySeconds);
      if (tappedAt_ != before) ++bought_;
      return tap;
    }
    case Phase::Leave: {
      // The zone stops the stick while the machine is in: the shop's back
      // button glides it out past the zone's edge, and the stick is given
      // back as it leaves. A shop without a way out is waited on, and the
      // stuck watch reports it.
      if (!s.stickLive) {
        for (const SeenButton& back : ctx.hub.leaves)
          if (back.ready) return TapWhenFree(ctx, back.point, tappedAt_, kTapRetrySeconds);
        if (ctx.now - phaseAt_ > kShopOpenSeconds) enter(Phase::Done);
        return Intent::Lift();
      }
      cooldownUntil_ = ctx.now + kShopOpenSeconds;
      enter(Phase::Done);
      return Intent::Lift();
    }
    case Phase::Done:
      break;
  }
  return Intent::Lift();
}

const SeenButton* BuyUpgradeGoal::Pick(const BotContext& ctx, int& price) const {
  const HubSight& h = ctx.hub;
  const SeenButton* best = nullptr;
  price = 0;
  const auto consider = [&](const SeenUpgrade& u, bool worth) {
    if (!worth || u.full || u.price < 0 || !u.buy.button || u.price > ctx.sight.cash) return;
    if (!best || u.price < price) {
      best = &u.buy;
      price = u.price;
    }
  };
  consider(h.capacity, true);
  consider(h.power, static_cast<int>(ctx.sight.targets.size()) >= kPowerWorthTargets);
  return best;
}

const SeenButton* BuySkillGoal::Pick(const BotContext& ctx, int& price) const {
  // The skills that save the most first: free strikes, then the bomb; the
  // radar only while tiles still hide something.
  for (std::string_view id : {kHighDig, kBomb, kRadar}) {
    if (id == kRadar && ctx.sight.hiddenPickups == 0) continue;
    for (const SeenSkillCard& card : ctx.hub.cards) {
      if (card.skillId != id || card.price < 0 || card.price > ctx.sight.gem || !card.buy.button) continue;
      for (const SeenSkillButton& b : ctx.hub.skillButtons)
        if (b.skillId == card.skillId && b.pays && b.held < ctx.settings.skillStockWanted) {
          price = card.price;
          return &card.buy;
        }
    }
  }
  return nullptr;
}

}  // namespace hd
