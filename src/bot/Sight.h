#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "bot/NavGrid.h"
#include "core/Ref.h"
#include "core/Vec2.h"

namespace hd {

class Collider;
class Gate;
class Pickable;
class SceneObject;
class Tile;
class World;

// A tile or gate the hammer can strike, as it stands.
struct SeenTarget {
  Ref<SceneObject> object;
  GroundRect area;       // its collider's shadow on the ground
  int strikesLeft = 0;   // at the machine's digging power now
  bool gate = false;
};

// Something lying free to be driven over: a bone or a skill.
struct SeenPickup {
  Ref<SceneObject> object;
  Vec2 at;
  bool bone = false;
};

// A volume that charges the machine while it stands in it.
struct SeenCharger {
  Ref<SceneObject> object;
  GroundRect area;
  bool pad = false;  // the hub's pad (charges while standing), else a station
};

// What happened since the last look.
struct SightEvents {
  int strikes = 0;         // hammer strikes that took health off the sensor's target
  int tilesDestroyed = 0;
  int gatesDestroyed = 0;
  int picked = 0;          // pick-ups that went away
};

// Everything the bot knows of the world, read once a frame the way a player
// reads the screen: the machine and its gauges, the dig site, the buttons.
// It only reads: no gameplay operation is called and nothing is written.
// The object lists are gathered again when the scene changes and every few
// seconds; a frame only walks the lists it keeps.
class Sight {
 public:
  void Look(World& world);
  // Drops every list (a new scene).
  void Forget();

  // --- the level
  int buildIndex = -1;
  uint64_t sceneKey = 0;    // changes with every scene load
  bool loading = false;     // the loading screen is up
  int currentLevel = 0;     // the stored running level number
  int lastLevelIndex = -1;  // where the cycle wraps
  bool nextButtonShown = false;
  Vec2 nextButtonPoint;     // pixels, origin bottom-left

  // --- the machine (absent in a level with none)
  bool hasMachine = false;
  Ref<SceneObject> machine;
  Vec2 machineAt;
  Vec2 facing{0, 1};
  float machineY = 0;
  float machineRadius = 0.5f;
  uint32_t groundLayers = 0;
  float energy = 0, capacity = 0, power = 0;
  float strikeCost = 10;
  Ref<SceneObject> sensorTarget;  // the tile or gate the sensor holds, alive
  bool digging = false;           // the hammer swings at it

  // --- the stick and the camera
  bool stickLive = false;     // the stick takes touches
  bool stickHeld = false;     // the current touch drives the stick
  float stickRadiusPixels = 0;
  Vec2 camRight{1, 0}, camForward{0, 1};  // the camera's axes on the ground

  // --- the ledger
  int cash = 0, gem = 0, bone = 0;

  // --- the dig site: live ones only
  std::vector<SeenTarget> targets;
  std::vector<SeenPickup> pickups;
  int hiddenPickups = 0;  // standing tiles that hide a pick-up
  std::vector<SeenCharger> chargers;
  SightEvents events;
  bool changed = false;  // an obstacle went away or appeared since the last look

  // Strikes a target needs at the power now (a gate takes one point a strike).
  static int StrikesFor(float health, float power, bool gate);
  // Whether a tap at `point` lands on the button's object (nothing covers it there).
  static bool TapReaches(World& world, const SceneObject& button, Vec2 point);

 private:
  struct TargetEntry {
    Ref<Tile> tile;
    Ref<Gate> gate;
    float lastHealth = 0;
    bool alive = true;
    bool hides = false;  // a tile with a pick-up inside
  };
  struct PickupEntry {
    Ref<Pickable> pickable;
    bool available = false;
  };
  void Gather(World& world);
  void LookAtLevel(World& world);
  void LookAtMachine();
  void LookAtStick(World& world);
  void LookAtDigSite();

  std::vector<TargetEntry> targetEntries_;
  std::vector<PickupEntry> pickupEntries_;
  std::vector<Ref<Collider>> chargerVolumes_;
  Ref<SceneObject> sensorHeld_;  // the sensor's target, dead or alive
  double gatheredAt_ = -1;
  int sceneFrames_ = 0;
};

}  // namespace hd
