#pragma once

namespace hd {

// The seconds of wall-clock time each picture stands for, from the clock
// times at which pictures are drawn: what a front end hands the frame pacer.
// The first picture, and the first after Restart (a pause, a hidden page),
// counts as one frame of 1/60 s, so time away is not game time; a clock
// going back counts as none and a stall as at most kLongest.
class FrameClock {
 public:
  static constexpr double kFirst = 1.0 / 60.0;
  static constexpr double kLongest = 0.1;

  // `now` in seconds from any fixed origin.
  double Since(double now);
  void Restart() { started_ = false; }

 private:
  double last_ = 0;
  bool started_ = false;
};

}  // namespace hd
