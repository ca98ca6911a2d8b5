#pragma once
#include <cstddef>
#include <vector>

namespace hd {

// Frame times in milliseconds, kept whole so that the figures at exit are
// exact. Storage grows by doubling: an hour at 60 frames a second is a few
// reallocations, none of them in a steady frame.
class FrameTimes {
 public:
  FrameTimes() { samples_.reserve(4096); }
  void Add(double ms) { samples_.push_back(ms); }
  size_t count() const { return samples_.size(); }
  // The p-th percentile (0..100), nearest-rank; 0 with no samples.
  double Percentile(double p) const;
  double Median() const { return Percentile(50); }

 private:
  std::vector<double> samples_;
};

}  // namespace hd
