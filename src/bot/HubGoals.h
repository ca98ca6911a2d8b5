#pragma once
#include <string>

#include "bot/Goal.h"
#include "bot/HubSight.h"
#include "bot/Navigator.h"

namespace hd {

// Takes the bones held to the museum zone: when a few are held, when they
// would meet the museum's target, or when nothing is left to dig.
class DeliverBonesGoal : public Goal {
 public:
  const char* Name() const override { return "deliver bones"; }
  bool Wants(BotContext& ctx, bool running) override;
  Intent Step(BotContext& ctx) override;
  std::string Doing() const override;
  void Drop(BotContext& ctx) override { cooldownUntil_ = ctx.now + ctx.settings.avoidTargetSeconds; }
  void Reset() override { cooldownUntil_ = -1; }

 private:
  double cooldownUntil_ = -1;
  Vec2 at_;
};

// Fires a skill from its button where it pays: the bomb into a crowd of
// tiles, the high-speed dig when energy runs low with tiles in front, the
// radar while standing tiles still hide pick-ups (and its sweep is left to
// run its course). Skills that only stand in for a real one are left alone.
class UseSkillGoal : public Goal {
 public:
  const char* Name() const override { return "use skill"; }
  bool Wants(BotContext& ctx, bool running) override;
  Intent Step(BotContext& ctx) override;
  std::string Doing() const override { return "use " + skill_; }
  void Drop(BotContext& ctx) override { cooldownUntil_ = ctx.now + ctx.settings.avoidTargetSeconds; }
  void Reset() override;

  // The rule alone, for one skill id.
  static bool Pays(const BotContext& ctx, const std::string& skillId, double lastRadarAt);

 private:
  const SeenSkillButton* Button(const BotContext& ctx) const;
  std::string skill_;
  int heldBefore_ = 0;
  int taps_ = 0;
  double tappedAt_ = -1;
  double cooldownUntil_ = -1;
  double lastRadarAt_ = -1e9;  // the end of the last sweep
};

// A visit to a shop zone: drive in, tap the buy buttons the rule picks
// while they are affordable, leave. The two shops differ in what they sell.
class ShopGoal : public Goal {
 public:
  bool Wants(BotContext& ctx, bool running) override;
  void Begin(BotContext& ctx) override;
  Intent Step(BotContext& ctx) override;
  void Drop(BotContext& ctx) override { cooldownUntil_ = ctx.now + ctx.settings.avoidTargetSeconds; }
  void Reset() override;

 protected:
  // The zone, as the hub shows it.
  virtual const SeenZone& Zone(const BotContext& ctx) const = 0;
  virtual NavZone ZoneKind() const = 0;
  // The button to tap next and its price, by the shop's rule; null when
  // nothing more is wanted or affordable.
  virtual const SeenButton* Pick(const BotContext& ctx, int& price) const = 0;

 private:
  enum class Phase { Drive, Shop, Leave, Done };
  Phase phase_ = Phase::Done;
  double phaseAt_ = 0;
  double tappedAt_ = -1;
  int bought_ = 0;
  double cooldownUntil_ = -1;
};

// The upgrade shop: energy capacity (it lasts) whenever affordable, digging
// power (it lasts only for the level) while much is left to dig; the
// cheaper first.
class BuyUpgradeGoal : public ShopGoal {
 public:
  const char* Name() const override { return "buy upgrade"; }

 protected:
  const SeenZone& Zone(const BotContext& ctx) const override { return ctx.hub.upgradeShop; }
  NavZone ZoneKind() const override { return NavZone::UpgradeShop; }
  const SeenButton* Pick(const BotContext& ctx, int& price) const override;
};

// The skill store: a working skill with fewer uses held than wanted, the
// high-speed dig before the bomb before the radar.
class BuySkillGoal : public ShopGoal {
 public:
  const char* Name() const override { return "buy skill"; }

 protected:
  const SeenZone& Zone(const BotContext& ctx) const override { return ctx.hub.skillStore; }
  NavZone ZoneKind() const override { return NavZone::SkillStore; }
  const SeenButton* Pick(const BotContext& ctx, int& price) const override;
};

}  // namespace hd
