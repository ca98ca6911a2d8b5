#pragma once
#include <cstdint>

#include "core/Component.h"
#include "core/Ref.h"
#include "core/TimedSequence.h"

namespace hd {

class TextLabel;

// A row of dots that grows by one each tick up to dotsCount and then starts
// over from an empty label (". .. ... (empty) . .."), while switched on.
class DotsAnimation : public Behaviour {
 public:
  Ref<TextLabel> dotsText;
  float speed = 0;        // seconds between two ticks
  int32_t dotsCount = 3;  // the most dots shown
  int32_t curDots = 0;    // dots shown now

  // One tick: one more dot, or an empty label after the last.
  void AnimateDots();

  void OnEnable() override;
  void OnDisable() override;

 private:
  TimedSequence C_Ticking();
  SequenceHandle ticking_;
};

}  // namespace hd
