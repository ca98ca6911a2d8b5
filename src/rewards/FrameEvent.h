#pragma once
#include <cstdint>

#include "core/Component.h"
#include "core/GameEvent.h"

namespace hd {

// Raises OnFrame once, in the Update of the given frame after its scene
// started (frame 0 is the first frame). Scripted samples and fixtures use it
// to fire scene-bound listeners at set frames.
class FrameEvent : public Behaviour {
 public:
  int32_t frame = 0;
  GameEvent<> OnFrame;

  void Update() override;

 private:
  int32_t framesSeen_ = 0;
  bool fired_ = false;
};

}  // namespace hd
