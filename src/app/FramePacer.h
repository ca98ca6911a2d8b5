#pragma once

namespace hd {

// How many fixed frames of the game a picture in the window moves on: the
// game runs in frames of 1/60 s whatever the display does, so that a run
// repeats exactly from its input. Several frames when a picture comes late,
// none when it comes early; at most `maxFrames` a picture, so that a machine
// too slow to keep up slows the game down instead of falling ever further
// behind (each picture then having more frames to run and taking longer).
class FramePacer {
 public:
  static constexpr double kFrame = 1.0 / 60.0;
  // A picture that comes within this much of a whole frame counts as on
  // time: at the display's own rate each picture moves the game one frame,
  // never none and then two.
  static constexpr double kSlack = 0.002;
  static constexpr int kMaxFrames = 4;

  // The frames due after `seconds` of wall-clock time since the last picture.
  int FramesFor(double seconds);

 private:
  double due_ = 0;  // time the frames so far have not covered
};

}  // namespace hd
