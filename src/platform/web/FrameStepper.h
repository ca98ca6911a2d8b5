#pragma once

namespace hd {

// How many fixed simulation steps each picture runs. The time since the
// last picture is banked and spent in whole steps of kStep: a 60 Hz display
// gets one step a picture despite its jitter, 30 Hz two, 120 Hz one every
// other picture. After a stall at most kMaxSteps run and the rest of the
// time is dropped, so a slow device plays slower instead of stuttering
// further behind.
class FrameStepper {
 public:
  static constexpr double kStep = 1.0 / 60.0;
  static constexpr int kMaxSteps = 4;

  // `now` in seconds from any fixed origin (an animation frame's time).
  int Advance(double now);
  // The next picture counts as a first one, a single step whatever the time
  // since: after a pause, a hidden page, a script's stop.
  void Restart() { started_ = false; }

 private:
  // A picture that comes this much early still runs its step; the bank may
  // go as far below zero.
  static constexpr double kSlack = 0.002;
  double last_ = 0;
  double banked_ = 0;
  bool started_ = false;
};

}  // namespace hd
