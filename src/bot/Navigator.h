#pragma once
#include <cstdint>
#include <vector>

#include "bot/BotSettings.h"
#include "bot/NavGrid.h"
#include "core/Vec2.h"

namespace hd {

class HubSight;
class Sight;
class World;

// Hub zones the machine only enters on purpose: driving through a shop
// would open it and stop the stick.
enum class NavZone : uint8_t { None = 0, UpgradeShop = 1, SkillStore = 2 };

// Where the machine is sent: anywhere within `reach` of an area (reach 0:
// well inside it), entering `zone` if the area lies in one.
struct Destination {
  GroundRect area;
  float reach = 0;
  NavZone zone = NavZone::None;

  bool operator==(const Destination& o) const {
    return area.min == o.area.min && area.max == o.area.max && reach == o.reach && zone == o.zone;
  }
  // Within the reach (or the area), give or take `slack` metres.
  bool Holds(Vec2 p, float slack = 0) const;
};

// Finds the way over the ground: a grid of what is free, rebuilt from the
// colliders standing on the ground whenever the dig site changes, shortest
// paths from the machine, and a stick direction that follows one. Spots
// the machine got stuck at are blocked for a while.
class Navigator {
 public:
  void Reset(const BotSettings& settings);
  // Once a frame, after the sight's look.
  void Update(World& world, const Sight& sight, const HubSight& hub, double now);

  // Measures from where the machine stands now; Cost then reads it.
  // Several asks in one frame share one measurement.
  void Survey(const Sight& sight, double now, NavZone allowed = NavZone::None);
  // Metres of route to the destination as of the last survey; NavGrid::kUnreached when none.
  float Cost(const Destination& d) const;
  // The stick direction on the ground (x, z) toward the destination, its
  // length the deflection wanted; zero when there or when there is no way.
  Vec2 Steer(const Destination& d, const Sight& sight, double now, bool& arrived, bool& noWay);
  // Metres of the current route still ahead.
  float RouteLeft() const { return routeLeft_; }
  // Marks an area as blocked until `until` (something the grid cannot
  // see, such as a loose crate); the machine's margin is kept from it.
  void Block(const GroundRect& area, double until);
  void ForgetRoute() { route_.clear(); }

  const NavGrid& grid() const { return grid_; }
  int rebuilds() const { return rebuilds_; }

 private:
  struct Learned {
    GroundRect area;
    double until;
  };
  void Rebuild(World& world, const Sight& sight, const HubSight& hub);
  void Plan(const Destination& d, const Sight& sight, double now);
  int StartCell(const Sight& sight) const;
  void FloodFrom(const Sight& sight, NavZone allowed);

  BotSettings settings_;
  NavGrid grid_;
  std::vector<Learned> learned_;
  bool dirty_ = true;
  double builtAt_ = -1;
  int rebuilds_ = 0;
  NavZone floodZone_ = NavZone::None;
  int floodBuild_ = -1;
  double floodAt_ = -1;
  Vec2 floodFrom_;

  std::vector<Vec2> route_;
  Destination routeTo_;
  double plannedAt_ = -1;
  int routeBuild_ = -1;
  size_t routeIndex_ = 0;
  float routeLeft_ = 0;
};

}  // namespace hd
