#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bot/BotSettings.h"
#include "bot/DigGoals.h"
#include "bot/Finger.h"
#include "bot/Goal.h"
#include "bot/HubGoals.h"
#include "bot/HubSight.h"
#include "bot/LevelGoals.h"
#include "bot/LevelRecord.h"
#include "bot/Navigator.h"
#include "bot/Sight.h"
#include "bot/StuckWatch.h"
#include "core/Random.h"

namespace hd {

class World;

// Plays the game as a player would, from whatever scene is open: it looks at
// the world once a frame and feeds the input service with one finger, the
// stick and taps at screen points, never calling gameplay code or writing
// the store. It keeps a record of every level it plays.
//
// Run it around the frame loop: BeforeFrame, then World::Tick.
class Bot {
 public:
  explicit Bot(World& world, const BotSettings& settings = {});

  // Looks, decides and feeds this frame's input.
  void BeforeFrame();
  // Closes the record of the level in play (the run ends).
  void Finish();

  // The cycle of levels was played round as often as the settings ask (the
  // first level came up again after the last), or play stopped where the
  // bot gave up.
  bool done() const { return done_; }
  bool finishedCycle() const { return finishedCycle_; }
  int cyclesPlayed() const { return cyclesPlayed_; }
  bool gaveUp() const { return gaveUp_; }
  const std::vector<LevelRecord>& levels() const { return levels_; }
  // Levels begun so far, records dropped or not.
  size_t levelsBegun() const { return levelsBegun_; }
  const Sight& sight() const { return sight_; }
  const Navigator& navigator() const { return nav_; }
  // The goal that has the finger, and what it is after ("" when idle).
  std::string Doing() const;
  const char* GoalName() const;

  // The report's "bot" member, indented for the top level of the report.
  // Only the wall-clock figures differ between two runs from the same save.
  std::string ReportJson(int64_t frames, double wallSeconds) const;
  // One line a level, for the console.
  std::string Summary() const;

 private:
  void BeginLevel(double now);
  void EndLevel(double now, bool finished);
  void Record(double now);
  void Sample(double now);
  void Decide(BotContext& ctx, Intent& intent);
  void OnStuck(BotContext& ctx);
  void GiveUp(BotContext& ctx);
  void NoteTap(const Goal* goal, const Intent& intent);
  void ConfirmPending(double now);
  LevelRecord* Current();

  World& world_;
  BotSettings settings_;
  Sight sight_;
  HubSight hub_;
  Navigator nav_;
  Finger finger_;
  AvoidList avoid_;
  StuckWatch watch_;
  Random random_;

  FinishLevelGoal finish_;
  UseSkillGoal useSkill_;
  ChargeGoal charge_;
  DeliverBonesGoal deliver_;
  BuyUpgradeGoal buyUpgrade_;
  BuySkillGoal buySkill_;
  PickUpGoal pickUp_;
  DigGoal dig_;
  std::vector<Goal*> goals_;  // highest first
  Goal* active_ = nullptr;
  bool idle_ = false;

  std::vector<LevelRecord> levels_;
  bool playing_ = false;      // a level's record is open
  uint64_t levelScene_ = ~0ull;  // the scene of the last record opened
  int levelNumber_ = 0;       // the running level number it began with
  bool wrapNext_ = false;     // the last level was finished: the next start closes a cycle
  int cyclesPlayed_ = 0;
  size_t levelsBegun_ = 0;
  bool done_ = false, finishedCycle_ = false, gaveUp_ = false, givenUpLevel_ = false;
  double nextSampleAt_ = 0;
  double lastRiseAt_ = -1e9;
  double lastBuyTapAt_ = -1e9;
  float lastEnergy_ = 0;
  int lastBone_ = 0;
  int stuckInARow_ = 0;
  double backOffUntil_ = -1;
  Vec2 backOffDirection_;
  const Goal* watchedGoal_ = nullptr;
  const SceneObject* watchedTarget_ = nullptr;
  std::string watchedDoing_;

  struct Pending {
    enum class Kind { Power, Capacity, SkillBought, SkillUsed } kind;
    std::string skill;
    double until;
    int cash, gem, held;
  };
  std::vector<Pending> pending_;
};

}  // namespace hd
