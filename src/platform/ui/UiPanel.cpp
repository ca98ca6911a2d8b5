#include "core/UiPanel.h"

#include "core/SceneObject.h"
#include "core/TypeRegistry.h"
#include "platform/ui/UiSystem.h"

namespace hd {

bool UiPanel::Visible() const {
  if (motion_ == Motion::Showing) return true;
  if (motion_ == Motion::Hiding) return false;
  return object() && object()->activeSelf();
}

void UiPanel::Show() {
  if (motion_ == Motion::Showing || (motion_ == Motion::None && object()->activeSelf())) return;
  BeginMotion(Motion::Showing);
}

void UiPanel::Hide() {
  if (motion_ == Motion::Hiding || (motion_ == Motion::None && !object()->activeSelf())) return;
  BeginMotion(Motion::Hiding);
}

void UiPanel::ShowImmediate() { Settle(true); }

void UiPanel::HideImmediate() { Settle(false); }

void UiPanel::Toggle() {
  if (Visible()) {
    Hide();
  } else {
    Show();
  }
}

void UiPanel::BeginMotion(Motion motion) {
  SceneObject* o = object();
  if (motion_ == Motion::None) {
    // From rest: the scale it rests at now is the one to come back to. A
    // reversal midway keeps the first one and goes on from where it is.
    restScale_ = o->localScale();
    progress_ = motion == Motion::Showing ? 0.0f : 1.0f;
  }
  motion_ = motion;
  const float duration = motion == Motion::Showing ? showDuration : hideDuration;
  UiSystem* ui = world().Get<UiSystem>();
  if (!(duration > 0) || !ui) {
    Settle(motion == Motion::Showing);
    return;
  }
  Apply();
  // Switching on runs the hooks below, which may ask this panel for something else.
  if (motion == Motion::Showing) o->SetActive(true);
  if (motion_ == motion) ui->StartAnimating(*this);
}

bool UiPanel::Advance(float dt) {
  if (motion_ == Motion::None) return true;
  const bool showing = motion_ == Motion::Showing;
  const float duration = showing ? showDuration : hideDuration;
  progress_ = duration > 0 ? progress_ + (showing ? dt : -dt) / duration : (showing ? 1.0f : 0.0f);
  if (showing && progress_ >= 1) {
    Settle(true);
  } else if (!showing && progress_ <= 0) {
    Settle(false);
  } else {
    Apply();
  }
  // Settling runs hooks that may start the panel moving again.
  return motion_ == Motion::None;
}

void UiPanel::Apply() {
  const float e = Mathf::SmoothStep(0, 1, progress_);
  if (animateScale) object()->SetLocalScale(restScale_ * Mathf::LerpUnclamped(hiddenScale, 1, e));
  alpha_ = animateFade ? e : 1.0f;
}

void UiPanel::Settle(bool shown) {
  const bool wasMoving = motion_ != Motion::None;
  motion_ = Motion::None;
  progress_ = shown ? 1.0f : 0.0f;
  alpha_ = 1;
  SceneObject* o = object();
  // A hidden panel rests at its full scale too, so switching its object on
  // by hand shows it whole.
  if (wasMoving && animateScale) o->SetLocalScale(restScale_);
  o->SetActive(shown);
}

HD_COMPONENT(UiPanel, Component) {
  type.Field("showDuration", &UiPanel::showDuration)
      .Field("hideDuration", &UiPanel::hideDuration)
      .Field("animateScale", &UiPanel::animateScale)
      .Field("animateFade", &UiPanel::animateFade)
      .Field("hiddenScale", &UiPanel::hiddenScale)
      .Method("Show", &UiPanel::Show)
      .Method("Hide", &UiPanel::Hide)
      .Method("ShowImmediate", &UiPanel::ShowImmediate)
      .Method("HideImmediate", &UiPanel::HideImmediate)
      .Method("Toggle", &UiPanel::Toggle);
}

}  // namespace hd
