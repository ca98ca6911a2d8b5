#pragma once
#include <vector>

#include "bot/Goal.h"
#include "bot/Sight.h"

namespace hd {

// Drives to the nearest charging station or pad when the energy left will
// not finish the next target with a strike to spare, and stands in it until
// the machine is full.
class ChargeGoal : public Goal {
 public:
  const char* Name() const override { return "charge"; }
  bool Wants(BotContext& ctx, bool running) override;
  void Begin(BotContext& ctx) override;
  Intent Step(BotContext& ctx) override;
  std::string Doing() const override;
  void Drop(BotContext& ctx) override;
  void Reset() override;
  const SceneObject* Target() const override { return hasChosen_ ? chosen_.object.Get() : nullptr; }

 private:
  void GatherChargers(const BotContext& ctx);
  bool Choose(BotContext& ctx);

  std::vector<SeenCharger> chargers_;
  SeenCharger chosen_;
  bool hasChosen_ = false;
  bool inside_ = false;
  bool noWay_ = false;
  float lastEnergy_ = 0;
  double lastRise_ = 0;
  double cooldownUntil_ = -1;
  double retryAt_ = -1;
};

// Presses the next-level button: at once where the level has a goal of its
// own (its museum shows the button when the goal is met); in a level without
// one, once nothing is left to dig or pick up; in any level after a long
// time, or once its play was given up.
class FinishLevelGoal : public Goal {
 public:
  const char* Name() const override { return "next level"; }
  bool Wants(BotContext& ctx, bool running) override;
  Intent Step(BotContext& ctx) override;
  void Reset() override { tappedAt_ = -1; }

 private:
  double tappedAt_ = -1;
};

}  // namespace hd
