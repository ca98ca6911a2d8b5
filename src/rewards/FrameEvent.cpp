/*
 * Counts updates and raises the event once the count reaches the chosen frame.
 */
#include "rewards/FrameEvent.h"

#include "core/TypeRegistry.h"

namespace hd {

HD_COMPONENT(FrameEvent, Behaviour) {
  type.Field("frame", &FrameEvent::frame).Field("OnFrame", &FrameEvent::OnFrame);
}

void FrameEvent::Update() {
  if (fired_) return;
  // With frame 2 the compared counts are 0, 1 and 2, so the third Update raises.
  if (framesSeen_++ < frame) return;
  fired_ = true;
  OnFrame.Raise();
}

}  // namespace hd
