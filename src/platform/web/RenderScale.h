#pragma once

namespace hd {

// The share of the screen's pixels (per side) the picture is drawn at. A
// device that cannot keep up (software GL, a weak phone) gets a smaller
// picture, scaled up by the page, rather than a slow game: measured over
// half a second at a time, pictures coming slower than kSlow a second lower
// the scale (down to kMin) by what the measured rate says, and pictures
// coming faster than kFast raise it again, a step at a time, up to 1. The
// game's screen (input, UI layout) keeps its full size throughout.
class RenderScale {
 public:
  static constexpr double kMin = 0.5;
  static constexpr double kSlow = 28, kAim = 32, kFast = 50;  // pictures a second
  static constexpr double kWindow = 0.5;                      // seconds
  static constexpr double kStepUp = 1.1;

  double value() const { return scale_; }
  // A scale chosen on the page (its address's picture=): kept as it is.
  void Fix(double scale) {
    scale_ = scale;
    fixed_ = true;
  }
  // A picture was drawn at `now` seconds; true when the scale changed.
  bool Picture(double now);
  // Time away (a pause, a hidden page) is not measured.
  void Restart() { started_ = false; }

 private:
  double scale_ = 1;
  double windowStart_ = 0;
  int pictures_ = 0;
  bool started_ = false;
  bool fixed_ = false;
};

}  // namespace hd
