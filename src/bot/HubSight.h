#pragma once
#include <string>
#include <vector>

#include "bot/NavGrid.h"
#include "bot/Sight.h"
#include "core/Ref.h"
#include "core/Vec2.h"

namespace hd {

class Component;
class UiButton;
class World;

// The hub's parts are found by what the scene binds to them (HubSight.cpp
// lists the names: the zone handlers, the two buy methods, the shops' back
// button "LeaveZone") and its managers by their registered type names
// ("MuseumManager" with "targetBones" and "currentBones", "UpgradeManager"
// with its tier tables and price labels), so the bot reads them the way the
// scene wires them. A shop lets the machine out again through its back
// button, which glides the machine out of the zone.

// A zone of the hub the machine drives into.
struct SeenZone {
  Ref<SceneObject> object;
  GroundRect area;
  bool present = false;
};

// A button as the player sees it.
struct SeenButton {
  Ref<UiButton> button;
  Vec2 point;          // its centre, pixels
  bool ready = false;  // shown, on screen and taking taps
};

struct SeenUpgrade {
  SeenButton buy;
  int price = -1;     // from its price label; -1 unknown
  bool full = false;  // the last tier is bought
};

struct SeenSkillCard {
  std::string skillId;
  SeenButton buy;
  int price = -1;
};

struct SeenSkillButton {
  std::string skillId;
  SeenButton use;
  int held = 0;
  bool pays = false;  // a working skill stands behind it (not a stand-in)
};

// The hub of a level: its zones, the museum's count, the upgrade shop, the
// skill store and the skill buttons. Kinds the bot has no header for are
// found by their registered type names and read through the registry; the
// zones and buttons by what their events are bound to (the museum zone is
// the volume whose entry calls "OnEnterMusuem"). A level without a hub sees
// none of it.
class HubSight {
 public:
  // After the sight's own look of this frame.
  void Look(World& world, const Sight& sight);
  void Forget();

  SeenZone museum, upgradeShop, skillStore;
  std::vector<SeenCharger> pads;

  bool hasMuseum = false;
  int museumBones = 0, museumTarget = 0;

  SeenUpgrade power, capacity;
  std::vector<int> powerPrices, capacityPrices;  // every tier's prices, for the report

  // The shops' ways out: the buttons bound to "LeaveZone", ready while
  // their shop is open.
  std::vector<SeenButton> leaves;

  std::vector<SeenSkillCard> cards;
  std::vector<SeenSkillButton> skillButtons;
  SeenButton skillsToggle;
  bool skillsPanelShown = false;
  bool skillRunning = false;
  bool highDigRunning = false;  // the running skill is the high-speed dig (strikes cost nothing)
  bool radarRunning = false;    // a radar sweep runs (a touch of the stick ends it)

 private:
  void Gather(World& world);

  std::vector<Ref<Component>> padVolumes_;
  Ref<Component> museumManager_, upgradeManager_;
  std::vector<Ref<Component>> cardOwners_;     // the SkillCard of each card
  std::vector<Ref<Component>> buttonOwners_;   // the SkillButton of each skill button
  Ref<Component> skillsPanel_;
  double gatheredAt_ = -1;
  uint64_t sceneKey_ = ~0ull;
};

}  // namespace hd
