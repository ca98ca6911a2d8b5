#pragma once
#include <cstdint>
#include <vector>

#include "core/Vec2.h"

namespace hd {

// A rectangle on the ground plane: x and z of the world, as a Vec2's x and y.
struct GroundRect {
  Vec2 min, max;

  bool Empty() const { return max.x < min.x || max.y < min.y; }
  Vec2 Center() const { return (min + max) * 0.5f; }
  GroundRect Grown(float by) const { return {{min.x - by, min.y - by}, {max.x + by, max.y + by}}; }
  bool Contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
  // 0 inside, else the distance to the nearest point of the rectangle.
  float DistanceTo(Vec2 p) const;
  void Include(const GroundRect& o);
};

// The ground as a grid of square cells, each free or blocked, and the
// shortest paths over the free ones (eight neighbours; a diagonal step
// needs both of its side cells free, so no path cuts a corner).
class NavGrid {
 public:
  static constexpr float kUnreached = 1e30f;

  // Every cell blocked: cells become free only where ground is marked.
  void Reset(const GroundRect& bounds, float cellSize);
  void MarkGround(const GroundRect& area);    // free, unless already blocked
  void MarkBlocked(const GroundRect& area);   // blocked for good (until the next Reset)
  // Cells of a zone (1..255) are passed only by floods that allow that zone.
  void MarkZone(const GroundRect& area, uint8_t zone);

  int width() const { return width_; }
  int height() const { return height_; }
  float cellSize() const { return cell_; }
  bool Valid(int cell) const { return cell >= 0 && cell < width_ * height_; }
  bool Free(int cell) const { return Valid(cell) && free_[static_cast<size_t>(cell)]; }
  uint8_t Zone(int cell) const { return Valid(cell) ? zone_[static_cast<size_t>(cell)] : 0; }
  // Free, and outside every zone but `allowed`.
  bool Passable(int cell, uint8_t allowed) const {
    return Free(cell) && (zone_[static_cast<size_t>(cell)] == 0 || zone_[static_cast<size_t>(cell)] == allowed);
  }
  // The cell holding a point, or -1 outside the grid.
  int CellAt(Vec2 p) const;
  Vec2 CenterOf(int cell) const;
  // The passable cell nearest to a point within `radius` metres, or -1.
  int NearestFree(Vec2 p, float radius, uint8_t allowedZone = 0) const;
  // Every cell whose centre lies within `reach` of the rectangle, in row order.
  template <class F>
  void ForEachNear(const GroundRect& area, float reach, F&& f) const;

  // Distances from one cell to every cell reachable from it without
  // entering a zone other than `allowedZone`.
  void Flood(int start, uint8_t allowedZone = 0);
  int floodStart() const { return floodStart_; }
  float Distance(int cell) const { return Valid(cell) ? dist_[static_cast<size_t>(cell)] : kUnreached; }
  // The cell centres from the flood's start to `cell`, both included; empty when unreached.
  void PathTo(int cell, std::vector<Vec2>& out) const;

 private:
  void CellRange(const GroundRect& area, int& x0, int& y0, int& x1, int& y1) const;

  Vec2 origin_;
  float cell_ = 0.25f;
  int width_ = 0, height_ = 0;
  std::vector<uint8_t> free_;
  std::vector<uint8_t> ground_;
  std::vector<uint8_t> zone_;
  std::vector<float> dist_;
  std::vector<int32_t> from_;
  std::vector<std::pair<float, int32_t>> heap_;
  int floodStart_ = -1;
};

template <class F>
void NavGrid::ForEachNear(const GroundRect& area, float reach, F&& f) const {
  int x0, y0, x1, y1;
  CellRange(area.Grown(reach), x0, y0, x1, y1);
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      const int c = y * width_ + x;
      if (area.DistanceTo(CenterOf(c)) <= reach) f(c);
    }
}

}  // namespace hd
