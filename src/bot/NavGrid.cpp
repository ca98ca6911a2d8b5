/*
 * Turns rectangles on the ground into cell flags and searches shortest paths over them. Reset has
 * to come first: it sizes the arrays and leaves the whole grid blocked, after which the Mark
 * methods open, block or zone the cells whose centres fall inside a rectangle. Flood then fills
 * dist_ and from_ from one start cell, and PathTo follows from_ back to that start. Both arrays
 * describe the last flood, so marks made after it do not show in distances or paths until the next
 * one.
 */
#include "bot/NavGrid.h"

#include <algorithm>
#include <cmath>

namespace hd {

// On each axis the gap is 0 between the two sides, else the distance to the nearer side. For a
// rectangle from (0, 0) to (2, 2) and the point (5, 6) the gaps are 3 and 4, so the result is 5.
float GroundRect::DistanceTo(Vec2 p) const {
  const float dx = std::max({min.x - p.x, 0.0f, p.x - max.x});
  const float dz = std::max({min.y - p.y, 0.0f, p.y - max.y});
  return std::sqrt(dx * dx + dz * dz);
}

// Empty rectangles are handled apart because their corners are still numbers: merging
// {0,0},{-1,-1} by min and max would drag the result toward the origin.
void GroundRect::Include(const GroundRect& o) {
  if (o.Empty()) return;
  if (Empty()) {
    *this = o;
    return;
  }
  min = Vec2::Min(min, o.min);
  max = Vec2::Max(max, o.max);
}

void NavGrid::Reset(const GroundRect& bounds, float cellSize) {
  cell_ = cellSize > 0.01f ? cellSize : 0.25f;
  origin_ = bounds.min;
  width_ = bounds.Empty() ? 0 : std::max(1, static_cast<int>(std::ceil((bounds.max.x - bounds.min.x) / cell_)));
  height_ = bounds.Empty() ? 0 : std::max(1, static_cast<int>(std::ceil((bounds.max.y - bounds.min.y) / cell_)));
  const size_t n = static_cast<size_t>(width_) * static_cast<size_t>(height_);
  free_.assign(n, 0);
  ground_.assign(n, 0);
  zone_.assign(n, 0);
  dist_.assign(n, kUnreached);
  from_.assign(n, -1);
  floodStart_ = -1;
}

// The half comes off because centres sit at (index + 0.5) * cell_. Rounding outward may take in a
// cell too many, so callers test the centre themselves. An area wholly off the grid gives an end
// below its start, and the loops do not run.
void NavGrid::CellRange(const GroundRect& area, int& x0, int& y0, int& x1, int& y1) const {
  // Cells whose centre may lie inside the rectangle.
  x0 = std::max(0, static_cast<int>(std::floor((area.min.x - origin_.x) / cell_ - 0.5f)));
  y0 = std::max(0, static_cast<int>(std::floor((area.min.y - origin_.y) / cell_ - 0.5f)));
  x1 = std::min(width_ - 1, static_cast<int>(std::ceil((area.max.x - origin_.x) / cell_ - 0.5f)));
  y1 = std::min(height_ - 1, static_cast<int>(std::ceil((area.max.y - origin_.y) / cell_ - 0.5f)));
}

void NavGrid::MarkGround(const GroundRect& area) {
  int x0, y0, x1, y1;
  CellRange(area, x0, y0, x1, y1);
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      const size_t c = static_cast<size_t>(y * width_ + x);
      if (!area.Contains(CenterOf(static_cast<int>(c)))) continue;
      // ground_ holds 0 for unmarked, 1 for ground and 2 for blocked. The 2 outlasts this call, so
      // ground and obstacles may be marked in either order.
      if (ground_[c] != 2) free_[c] = 1;
      ground_[c] = ground_[c] == 2 ? 2 : 1;
    }
}

void NavGrid::MarkBlocked(const GroundRect& area) {
  int x0, y0, x1, y1;
  CellRange(area, x0, y0, x1, y1);
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      const size_t c = static_cast<size_t>(y * width_ + x);
      if (!area.Contains(CenterOf(static_cast<int>(c)))) continue;
      free_[c] = 0;
      ground_[c] = 2;  // a later MarkGround does not free it again
    }
}

void NavGrid::MarkZone(const GroundRect& area, uint8_t zone) {
  int x0, y0, x1, y1;
  CellRange(area, x0, y0, x1, y1);
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      const int c = y * width_ + x;
      if (area.Contains(CenterOf(c))) zone_[static_cast<size_t>(c)] = zone;
    }
}

int NavGrid::CellAt(Vec2 p) const {
  // Floor, not a plain cast: a cast would turn -0.3 into 0 and put a point just outside the grid
  // into its first column.
  const int x = static_cast<int>(std::floor((p.x - origin_.x) / cell_));
  const int y = static_cast<int>(std::floor((p.y - origin_.y) / cell_));
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return -1;
  return y * width_ + x;
}

Vec2 NavGrid::CenterOf(int cell) const {
  const int x = cell % std::max(width_, 1), y = cell / std::max(width_, 1);
  return {origin_.x + (static_cast<float>(x) + 0.5f) * cell_, origin_.y + (static_cast<float>(y) + 0.5f) * cell_};
}

// The point's own cell wins at once if passable. Otherwise the search takes strictly smaller
// distances, so a centre exactly `radius` away is not taken and a tie goes to the first in row
// order.
int NavGrid::NearestFree(Vec2 p, float radius, uint8_t allowedZone) const {
  const int here = CellAt(p);
  if (Passable(here, allowedZone)) return here;
  int best = -1;
  float bestDistance = radius;
  ForEachNear(GroundRect{p, p}, radius, [&](int c) {
    if (!Passable(c, allowedZone)) return;
    const float d = Vec2::Distance(CenterOf(c), p);
    if (d < bestDistance) {
      bestDistance = d;
      best = c;
    }
  });
  return best;
}

// Dijkstra's search with a binary heap. The arrays are cleared before the start is checked, so a
// blocked or invalid start (-1 included) leaves everything unreached rather than keeping old
// distances.
void NavGrid::Flood(int start, uint8_t allowedZone) {
  std::fill(dist_.begin(), dist_.end(), kUnreached);
  std::fill(from_.begin(), from_.end(), -1);
  floodStart_ = start;
  if (!Passable(start, allowedZone)) return;
  constexpr float kDiagonal = 1.41421356f;
  // The standard heap keeps its largest element on top; this reversed order puts the shortest
  // distance there. Ties go by cell index, which keeps paths repeatable.
  const auto later = [](const std::pair<float, int32_t>& a, const std::pair<float, int32_t>& b) {
    return a.first > b.first || (a.first == b.first && a.second > b.second);
  };
  heap_.clear();
  dist_[static_cast<size_t>(start)] = 0;
  heap_.push_back({0.0f, start});
  while (!heap_.empty()) {
    std::pop_heap(heap_.begin(), heap_.end(), later);
    const auto [d, c] = heap_.back();
    heap_.pop_back();
    // A cell is pushed again when a shorter way to it turns up, and its older entries stay in the
    // heap. They are recognised here by their larger distance.
    if (d > dist_[static_cast<size_t>(c)]) continue;
    const int x = c % width_, y = c / width_;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        if (dx == 0 && dy == 0) continue;
        const int nx = x + dx, ny = y + dy;
        if (nx < 0 || ny < 0 || nx >= width_ || ny >= height_) continue;
        const int n = ny * width_ + nx;
        if (!Passable(n, allowedZone)) continue;
        if (dx != 0 && dy != 0 && (!Passable(y * width_ + nx, allowedZone) || !Passable(ny * width_ + x, allowedZone)))
          continue;
        const float nd = d + cell_ * (dx != 0 && dy != 0 ? kDiagonal : 1.0f);
        if (nd < dist_[static_cast<size_t>(n)]) {
          dist_[static_cast<size_t>(n)] = nd;
          from_[static_cast<size_t>(n)] = c;
          heap_.push_back({nd, n});
          std::push_heap(heap_.begin(), heap_.end(), later);
        }
      }
  }
}

void NavGrid::PathTo(int cell, std::vector<Vec2>& out) const {
  out.clear();
  if (!Valid(cell) || dist_[static_cast<size_t>(cell)] >= kUnreached) return;
  // The start's from_ stays -1, as nothing beats its distance of 0, and that ends the walk.
  for (int c = cell; c >= 0; c = from_[static_cast<size_t>(c)]) out.push_back(CenterOf(c));
  std::reverse(out.begin(), out.end());
}

}  // namespace hd
