#pragma once
#include <map>
#include <string>
#include <vector>

#include "core/Vec2.h"

namespace hd {

// A moment the bot could not get on: where, at what, and what it did about it.
struct StuckNote {
  double seconds = 0;  // into the level
  Vec2 at;             // the machine, on the ground (x, z)
  std::string doing;   // the goal and its target
  std::string action;  // "back off", "drop target", "give up"
};

// One sample a game second.
struct LevelSample {
  double seconds = 0;
  int cash = 0, gem = 0, bone = 0;
  float energy = 0, power = 0, capacity = 0;
  int powerPrice = -1, capacityPrice = -1;  // the shop's next prices; -1 none (no shop, or the last tier bought)
};

// What one level of play came to.
struct LevelRecord {
  int level = 0;        // the running level number
  int buildIndex = -1;
  int cycle = 1;        // times round the cycle of levels, this one included
  std::string scene;
  double startedAt = -1;  // game clock when play began
  double seconds = 0;     // to the press of the next-level button, or to the end of the run
  bool finished = false;
  int strikes = 0;
  int tilesDestroyed = 0;
  int gatesDestroyed = 0;
  int pickups = 0;
  int bonesDelivered = 0;
  int charges = 0;       // runs of rising energy, at the station or on the pad
  int chargesOnPad = 0;  // of those, on the hub's pad
  int upgradesPower = 0;
  int upgradesCapacity = 0;
  std::map<std::string, int> skillsBought;  // by skill id
  std::map<std::string, int> skillsUsed;
  std::vector<StuckNote> stuck;
  bool gaveUp = false;
  std::vector<int> powerPrices, capacityPrices;  // the shop's tier prices, when it has them
  std::map<std::string, int> skillPrices;        // the skill store's, by skill id
  std::vector<LevelSample> samples;
};

}  // namespace hd
