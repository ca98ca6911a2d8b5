#pragma once
#include "core/Component.h"
#include "core/Vec3.h"

namespace hd {

// A piece of UI that is shown and hidden as a whole: it grows in and fades
// in when shown, shrinks and fades out when hidden, and its object is
// switched off once hidden. Animations run on the unscaled clock, so a panel
// still moves while the game's time scale is 0. Without the UI system
// installed (InstallUi) an animated show or hide completes at once.
//
// Visible is true from the moment a show is asked and false from the moment
// a hide is asked; when no animation runs it is the object's own active
// flag. A hiding panel takes no touches and its buttons do not click.
class UiPanel : public Component {
 public:
  float showDuration = 0.3f;
  float hideDuration = 0.3f;
  bool animateScale = true;
  bool animateFade = true;
  float hiddenScale = 0;  // fraction of the resting scale when fully hidden

  virtual void Show();
  virtual void Hide();
  virtual void ShowImmediate();
  virtual void HideImmediate();
  // Shows a hidden panel and hides a shown one, animated.
  void Toggle();

  bool Visible() const;
  bool IsAnimating() const { return motion_ != Motion::None; }
  // The fade: 1 shown, 0 hidden; graphics below multiply it into their alpha.
  float Alpha() const { return alpha_; }

 private:
  friend class UiSystem;
  enum class Motion { None, Showing, Hiding };
  // Moves the animation on by dt seconds; true once it has ended.
  bool Advance(float dt);
  void Apply();
  void Settle(bool shown);
  void BeginMotion(Motion motion);

  Motion motion_ = Motion::None;
  float progress_ = 1;  // 0 hidden .. 1 shown
  float alpha_ = 1;
  Vec3 restScale_ = Vec3::One();
  bool listed_ = false;  // in the UI system's list of running animations
};

}  // namespace hd
