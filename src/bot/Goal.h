#pragma once
#include <string>
#include <vector>

#include "bot/BotSettings.h"
#include "bot/Finger.h"
#include "core/Ref.h"
#include "core/Vec2.h"

namespace hd {

class HubSight;
class Navigator;
class SceneObject;
class Sight;
class World;
struct LevelRecord;

// Objects the bot gave up on for a while (it got stuck going for them).
class AvoidList {
 public:
  void Add(SceneObject* object, double until);
  bool Has(const SceneObject* object, double now) const;
  void Clear() { entries_.clear(); }

 private:
  struct Entry {
    Ref<SceneObject> object;
    double until;
  };
  std::vector<Entry> entries_;
};

// Everything a goal decides with, for one frame.
struct BotContext {
  World& world;
  const Sight& sight;
  const HubSight& hub;
  Navigator& nav;
  const BotSettings& settings;
  LevelRecord& level;
  AvoidList& avoid;
  double now = 0;          // game clock
  double levelSeconds = 0;  // into the level's play
  bool idle = false;       // no goal wanted the finger last frame
  bool givenUp = false;    // the level's play was given up
  int strikesNext = 0;     // strikes the next target needs (the dig goal's, or the cheapest)
  bool fingerDown = false;  // the finger is on the screen (a tap must wait for it to lift)
  // Marks progress for the stuck watch (a goal that sees its work getting on).
  bool progressed = false;
};

// One thing the bot may set out to do. The brain asks each goal in turn,
// highest first, whether it wants the finger; the first that does gets it
// for the frame. A goal keeps its own target between frames.
class Goal {
 public:
  virtual ~Goal() = default;
  virtual const char* Name() const = 0;
  // Whether it wants the finger now; `running` when it had it last frame.
  virtual bool Wants(BotContext& ctx, bool running) = 0;
  virtual void Begin(BotContext&) {}
  virtual Intent Step(BotContext& ctx) = 0;
  // What it is after, for reports ("tile at (2.7, 3.0)").
  virtual std::string Doing() const { return Name(); }
  // The object it is after, if any: a new one restarts the stuck watch.
  virtual const SceneObject* Target() const { return nullptr; }
  // It made no progress: leave the present target alone for a while.
  virtual void Drop(BotContext&) {}
  // A new level: forget every target.
  virtual void Reset() {}
};

// A tap at a point, once the finger is free: let go first, then tap, then
// wait `retrySeconds` for its effect before tapping again. `tappedAt` is the
// goal's own clock of its last tap (-1 never).
Intent TapWhenFree(BotContext& ctx, Vec2 point, double& tappedAt, double retrySeconds = 1);

// The energy rule: too little is left for the next target with one strike
// to spare (or, for a target that needs more than a battery holds, for a
// full battery's worth). The charger and the high-speed dig both answer it.
bool LowOnEnergy(const BotContext& ctx);

// Text for a point on the ground, as reports show it.
std::string Where(Vec2 at);
// The stick that drives the machine along a direction on the ground (its
// length the deflection): the stick's axes are the camera's, seen from above.
Intent SteerAlong(const Sight& sight, Vec2 groundDirection);

}  // namespace hd
