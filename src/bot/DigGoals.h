#pragma once
#include "bot/Goal.h"
#include "bot/NavGrid.h"

namespace hd {

// Drives over the nearest pick-up a tile left behind (bones, skills).
class PickUpGoal : public Goal {
 public:
  const char* Name() const override { return "pick up"; }
  bool Wants(BotContext& ctx, bool running) override;
  Intent Step(BotContext& ctx) override;
  std::string Doing() const override;
  void Drop(BotContext& ctx) override;
  const SceneObject* Target() const override { return target_.Get(); }
  void Reset() override {
    target_.Reset();
    retryAt_ = -1;
  }

 private:
  bool Choose(BotContext& ctx);
  Ref<SceneObject> target_;
  Vec2 at_;
  double retryAt_ = -1;
};

// Digs the nearest tile or gate the machine can reach: drives up to it,
// turns to it and holds still while the hammer works.
class DigGoal : public Goal {
 public:
  const char* Name() const override { return "dig"; }
  bool Wants(BotContext& ctx, bool running) override;
  Intent Step(BotContext& ctx) override;
  std::string Doing() const override;
  void Drop(BotContext& ctx) override;
  void Reset() override {
    target_.Reset();
    retryAt_ = -1;
  }

  // The target now, if any (the energy rule reads it).
  const SceneObject* Target() const override { return target_.Get(); }

 private:
  bool Choose(BotContext& ctx);
  Ref<SceneObject> target_;
  GroundRect area_;
  bool gate_ = false;
  double retryAt_ = -1;
};

}  // namespace hd
