#include "util/DotsAnimation.h"

#include "core/TextLabel.h"
#include "core/TypeRegistry.h"
#include "util/TarvelUtilities.h"

namespace hd {

HD_COMPONENT(DotsAnimation, Behaviour) {
  type.Field("dotsText", &DotsAnimation::dotsText)
      .Field("speed", &DotsAnimation::speed)
      .Field("dotsCount", &DotsAnimation::dotsCount)
      .Method("AnimateDots", &DotsAnimation::AnimateDots);
}

void DotsAnimation::OnEnable() {
  if (TextLabel* label = dotsText.Get()) label->text.clear();
  curDots = 0;
  ticking_ = StartSequence(C_Ticking());
}

void DotsAnimation::OnDisable() { StopSequence(ticking_); }

void DotsAnimation::AnimateDots() {
  TextLabel* label = dotsText.Get();
  if (curDots < dotsCount) {
    ++curDots;
    if (label) label->text += '.';
  } else {
    curDots = 0;
    if (label) label->text.clear();
  }
}

TimedSequence DotsAnimation::C_Ticking() {
  for (;;) {
    AnimateDots();
    // A speed of 0 or less would make every tick due at once, without end
    // in one frame: such dots tick once a frame instead.
    if (speed > 0)
      co_await TarvelUtilities::GetWaitForSeconds(speed);
    else
      co_await NextFrame();
  }
}

}  // namespace hd
