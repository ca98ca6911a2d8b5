// Routes over the grid: round walls, through gaps, never across a corner,
// and into a zone only when it is allowed.
#include <gtest/gtest.h>

#include <vector>

#include "bot/NavGrid.h"

namespace hd {
namespace {

struct RouteCase {
  const char* name;
  std::vector<GroundRect> walls;
  bool reachable;
  float shortest, longest;  // metres from (1, 5) to (9, 5)
};

TEST(NavGridTest, FindsTheShortestRouteRoundWalls) {
  const RouteCase cases[] = {
      {"open ground", {}, true, 7.9f, 8.1f},
      {"a wall with a gap at the top", {{{4.5f, 0}, {5.5f, 8.5f}}}, true, 10, 14},
      {"a wall across", {{{4.5f, 0}, {5.5f, 10}}}, false, 0, 0},
      // Two blocks meeting only at a corner: a diagonal step between them would cut it.
      {"blocks corner to corner", {{{4.5f, 0}, {5.0f, 5.0f}}, {{5.0f, 5.0f}, {5.5f, 10}}}, false, 0, 0},
  };
  for (const RouteCase& c : cases) {
    SCOPED_TRACE(c.name);
    NavGrid grid;
    grid.Reset({{0, 0}, {10, 10}}, 0.25f);
    grid.MarkGround({{0, 0}, {10, 10}});
    for (const GroundRect& w : c.walls) grid.MarkBlocked(w);
    grid.Flood(grid.CellAt({1, 5}));
    const float d = grid.Distance(grid.CellAt({9, 5}));
    std::vector<Vec2> route;
    grid.PathTo(grid.CellAt({9, 5}), route);
    if (!c.reachable) {
      EXPECT_GE(d, NavGrid::kUnreached);
      EXPECT_TRUE(route.empty());
      continue;
    }
    EXPECT_GE(d, c.shortest);
    EXPECT_LE(d, c.longest);
    ASSERT_FALSE(route.empty());
    for (const Vec2& p : route)
      for (const GroundRect& w : c.walls) EXPECT_FALSE(w.Contains(p));
  }
}

TEST(NavGridTest, AZoneIsCrossedOnlyWhenAllowedAndGroundEndsAtItsEdge) {
  NavGrid grid;
  grid.Reset({{0, 0}, {10, 10}}, 0.25f);
  grid.MarkGround({{0, 0}, {10, 4}});  // only the lower strip is ground
  grid.MarkZone({{4, 0}, {6, 4}}, 1);  // a shop across the strip
  grid.Flood(grid.CellAt({1, 2}));
  EXPECT_GE(grid.Distance(grid.CellAt({9, 2})), NavGrid::kUnreached);
  grid.Flood(grid.CellAt({1, 2}), 1);
  EXPECT_LT(grid.Distance(grid.CellAt({9, 2})), 9);
  EXPECT_GE(grid.Distance(grid.CellAt({1, 8})), NavGrid::kUnreached);  // off the ground
}

}  // namespace
}  // namespace hd
