#pragma once
#include "core/Component.h"
#include "core/GameEvent.h"

namespace hd {

// A control that raises OnClick when the pointer is pressed and released over
// it. Its touch area is the raycast-target graphics on its object and below.
// Clicks reach their listeners at the start of the frame, before Update.
//
// A button that is not interactable still shows and still covers what lies
// beneath (the pointer is over UI there and buttons below do not click),
// but it never clicks.
class UiButton : public Component {
 public:
  bool interactable = true;
  GameEvent<> OnClick;

  void SetInteractable(bool value) { interactable = value; }
  // Interactable, switched on, and under no panel that is hidden or hiding.
  bool IsInteractable() const;
  // Raises OnClick as a press would, if the button is interactable.
  void Click();
  // Held down by the pointer just now.
  bool IsPressed() const { return pressed_; }

 private:
  friend class UiSystem;
  bool pressed_ = false;
};

}  // namespace hd
