/*
 * Keeps a grid of the ground up to date and steers the machine over it. Update rebuilds the grid
 * when something changed or time is up, and each rebuild raises rebuilds_, which marks older
 * floods and routes as stale. Survey floods from the machine, Cost reads that flood, and Steer
 * plans a route with the same flood, follows it and plans again when it no longer fits. Update
 * should run before the others in a frame, so that they work on the current grid.
 */
#include "bot/Navigator.h"

#include <algorithm>
#include <cmath>

#include "bot/ColliderBounds.h"
#include "bot/HubSight.h"
#include "bot/Sight.h"
#include "core/Physics.h"
#include "core/SceneObject.h"
#include "core/World.h"

namespace hd {
namespace {

// The dig site is looked at again this often even when nothing is seen to
// change (something may have moved).
constexpr double kRebuildSeconds = 5;
// Obstacles count when they reach into the band the machine's body fills.
constexpr float kBandBelow = 0.4f, kBandAbove = 1.5f;
// How far the machine may stand inside an obstacle's margin and still find
// its way out (it starts from the nearest free cell).
constexpr float kStartSearch = 2;
// A route point counts as passed within this many points of the last one.
constexpr size_t kRouteWindow = 24;
// The deflection the last stretch of a route slows to.
constexpr float kSlowDeflection = 0.5f;
// Metres of route left at which the slowing begins.
constexpr float kSlowDistance = 1.2f;

bool IsBelow(const SceneObject* o, const SceneObject* root) { return o && root && (o == root || o->IsChildOf(root)); }

}  // namespace

// With a reach the distance decides. Without one the area itself is grown by the slack, so a
// negative slack can ask for a point deeper inside, which a distance that never falls below 0
// could not express.
bool Destination::Holds(Vec2 p, float slack) const {
  if (reach > 0) return area.DistanceTo(p) <= reach + slack;
  return area.Grown(slack).Contains(p);
}

void Navigator::Reset(const BotSettings& settings) {
  settings_ = settings;
  grid_ = NavGrid{};
  learned_.clear();
  dirty_ = true;
  builtAt_ = -1;
  route_.clear();
  routeBuild_ = -1;
  floodBuild_ = -1;
  routeLeft_ = 0;
}

// The grid itself changes at the next Update that sees a machine, through dirty_.
void Navigator::Block(const GroundRect& area, double until) {
  learned_.push_back({area, until});
  dirty_ = true;
}

void Navigator::Update(World& world, const Sight& sight, const HubSight& hub, double now) {
  const size_t before = learned_.size();
  // A spot that has run out must also leave the grid, and as blocked cells cannot be freed one by
  // one, that takes a full rebuild.
  std::erase_if(learned_, [now](const Learned& l) { return l.until <= now; });
  if (learned_.size() != before) dirty_ = true;
  if (sight.changed) dirty_ = true;
  // A rebuild needs the machine's height, radius and ground layers. Without a machine dirty_ stays
  // set, so the rebuild is put off and not lost.
  if (!sight.hasMachine) return;
  if (dirty_ || builtAt_ < 0 || now - builtAt_ >= kRebuildSeconds) {
    Rebuild(world, sight, hub);
    builtAt_ = now;
    dirty_ = false;
  }
}

void Navigator::Rebuild(World& world, const Sight& sight, const HubSight& hub) {
  ++rebuilds_;
  const SceneObject* machine = sight.machine.Get();
  std::vector<Collider*> colliders = world.FindAll<Collider>();
  // Starts empty (max below min), so the first Include replaces it. The ground is gone through
  // twice because the grid needs its full bounds before anything can be marked.
  GroundRect bounds{{0, 0}, {-1, -1}};
  for (const Collider* c : colliders)
    if (c->isActiveAndEnabled() && !c->isTrigger && (sight.groundLayers & c->object()->layerBit()))
      bounds.Include(Footprint(WorldBounds(*c)));
  grid_.Reset(bounds, settings_.cellSize);
  if (bounds.Empty()) return;

  for (const Collider* c : colliders)
    if (c->isActiveAndEnabled() && !c->isTrigger && (sight.groundLayers & c->object()->layerBit())) {
      // Drawn in to keep the machine's centre off the edge. A piece narrower than twice the margin
      // turns inside out, counts as empty and is left out.
      const GroundRect g = Footprint(WorldBounds(*c)).Grown(-settings_.edgeMargin);
      if (!g.Empty()) grid_.MarkGround(g);
    }

  // The grid treats the machine as a point, so its size goes onto the obstacles instead. With
  // radius 0.6 and clearance 0.1, a wall from x = 2 to 3 blocks centres from 1.3 to 3.7.
  const float inflate = sight.machineRadius + settings_.clearance;
  const float bandLow = sight.machineY - kBandBelow, bandHigh = sight.machineY + kBandAbove;
  for (const Collider* c : colliders) {
    if (!c->isActiveAndEnabled() || c->isTrigger) continue;
    const SceneObject* o = c->object();
    // Ground would block itself, and the machine's own colliders would block the place it stands
    // on.
    if ((sight.groundLayers & o->layerBit()) || IsBelow(o, machine)) continue;
    // Loose bodies (flying debris, anything pushed about) are no walls.
    if (const PhysicsBody* body = c->attachedBody(); body && !body->isKinematic) continue;
    const Bounds b = WorldBounds(*c);
    // With the machine at height 1 the band runs from 0.6 to 2.5: a slab whose top is at 0.5 and a
    // beam whose underside is at 2.6 are both ignored.
    if (b.max().y < bandLow || b.min().y > bandHigh) continue;
    grid_.MarkBlocked(Footprint(b).Grown(inflate));
  }
  for (const Learned& l : learned_) grid_.MarkBlocked(l.area.Grown(inflate));

  // Zone cells stay free; they fail Passable unless the flood or query names their zone.
  if (hub.upgradeShop.present) grid_.MarkZone(hub.upgradeShop.area, static_cast<uint8_t>(NavZone::UpgradeShop));
  if (hub.skillStore.present) grid_.MarkZone(hub.skillStore.area, static_cast<uint8_t>(NavZone::SkillStore));
  route_.clear();
}

// Reads floodZone_, so FloodFrom sets that first. When nothing passable is near enough the result
// is -1, and the flood then reaches nothing.
int Navigator::StartCell(const Sight& sight) const {
  return grid_.NearestFree(sight.machineAt, kStartSearch, static_cast<uint8_t>(floodZone_));
}

void Navigator::FloodFrom(const Sight& sight, NavZone allowed) {
  floodZone_ = allowed;
  grid_.Flood(StartCell(sight), static_cast<uint8_t>(allowed));
  floodBuild_ = rebuilds_;
}

// The last flood is reused while time, grid, zone and position are all the same. Asking for
// another zone floods again and replaces the distances Cost reads.
void Navigator::Survey(const Sight& sight, double now, NavZone allowed) {
  if (floodAt_ == now && floodBuild_ == rebuilds_ && floodZone_ == allowed && floodFrom_ == sight.machineAt) return;
  FloodFrom(sight, allowed);
  floodAt_ = now;
  floodFrom_ = sight.machineAt;
}

// The cheapest passable cell within reach counts. For a destination in a shop the last Survey must
// have allowed that zone, or its cells were not entered and the cost is kUnreached.
float Navigator::Cost(const Destination& d) const {
  float best = NavGrid::kUnreached;
  if (grid_.width() == 0) return best;
  const auto consider = [&](int c) {
    if (grid_.Passable(c, static_cast<uint8_t>(d.zone))) best = std::min(best, grid_.Distance(c));
  };
  grid_.ForEachNear(d.area, d.reach, consider);
  return best;
}

// Picks the cell as Cost does, but after a survey of its own for this zone. If no cell is reached,
// best stays -1 and PathTo leaves the route empty, which Steer reports as no way.
void Navigator::Plan(const Destination& d, const Sight& sight, double now) {
  Survey(sight, now, d.zone);
  int best = -1;
  float bestCost = NavGrid::kUnreached;
  grid_.ForEachNear(d.area, d.reach, [&](int c) {
    if (!grid_.Passable(c, static_cast<uint8_t>(d.zone))) return;
    const float cost = grid_.Distance(c);
    if (cost < bestCost) {
      bestCost = cost;
      best = c;
    }
  });
  grid_.PathTo(best, route_);
  routeTo_ = d;
  plannedAt_ = now;
  routeBuild_ = rebuilds_;
  routeIndex_ = 0;
}

Vec2 Navigator::Steer(const Destination& d, const Sight& sight, double now, bool& arrived, bool& noWay) {
  arrived = noWay = false;
  // The route ends on a cell's centre: a cell's width short of the reach is there.
  const float slack = grid_.cellSize();
  if (d.Holds(sight.machineAt, slack)) {
    arrived = true;
    routeLeft_ = 0;
    return {};
  }
  // Looks at a window of points from routeIndex_ on, so a later stretch that passes close by does
  // not count as being on the route. An empty route counts as off it, which makes ForgetRoute or a
  // failed plan lead to a new plan on the next call.
  const bool offRoute = [&] {
    if (route_.empty()) return true;
    float nearest = 1e9f;
    for (size_t i = routeIndex_; i < std::min(route_.size(), routeIndex_ + kRouteWindow); ++i)
      nearest = std::min(nearest, Vec2::Distance(route_[i], sight.machineAt));
    return nearest > settings_.offRouteMetres;
  }();
  if (!(routeTo_ == d) || offRoute || routeBuild_ != rebuilds_ || now - plannedAt_ >= settings_.replanSeconds)
    Plan(d, sight, now);
  if (route_.empty()) {
    noWay = true;
    routeLeft_ = NavGrid::kUnreached;
    return {};
  }

  // Move along to the route point nearest the machine, then aim a little further on.
  size_t nearest = routeIndex_;
  // Searched afresh because Plan may just have replaced the route and set routeIndex_ back to 0.
  // Between plans the index never moves backward.
  float nearestDistance = 1e9f;
  for (size_t i = routeIndex_; i < std::min(route_.size(), routeIndex_ + kRouteWindow); ++i) {
    const float dist = Vec2::Distance(route_[i], sight.machineAt);
    if (dist < nearestDistance) {
      nearestDistance = dist;
      nearest = i;
    }
  }
  routeIndex_ = nearest;
  float left = nearestDistance;
  for (size_t i = nearest + 1; i < route_.size(); ++i) left += Vec2::Distance(route_[i - 1], route_[i]);
  routeLeft_ = left;

  // The end of the route is the aim when less than lookAhead remains. On a straight route with
  // points 0.25 apart, a lookAhead of 1 aims four points past the nearest.
  Vec2 aim = route_.back();
  float along = 0;
  for (size_t i = nearest + 1; i < route_.size(); ++i) {
    along += Vec2::Distance(route_[i - 1], route_[i]);
    if (along >= settings_.lookAhead) {
      aim = route_[i];
      break;
    }
  }
  const Vec2 toward = aim - sight.machineAt;
  // Within a millimetre of the aim there is no direction left to steer. The call then ends as
  // arrived, with twice the usual slack, or as no way, so the caller is not left with a still
  // stick and no answer.
  if (toward.SqrLength() < 1e-6f) {
    arrived = d.Holds(sight.machineAt, 2 * slack);
    noWay = !arrived;
    return {};
  }
  // With 0.9 metres left the deflection is 0.75; with 0.3 it would be 0.25 and is held at 0.5 so
  // the machine keeps moving.
  const float deflection = left < kSlowDistance ? std::max(kSlowDeflection, left / kSlowDistance) : 1.0f;
  return toward.Normalized() * deflection;
}

}  // namespace hd
