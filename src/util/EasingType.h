#pragma once
#include <cstdint>

#include "core/Curve.h"

namespace hd {

// Which easing equation a motion uses. The numbers are stored in scene data.
enum class MotionType : int32_t {
  Custom = 0,
  Linear = 1,
  EaseIn = 2,
  EaseOut = 3,
  EaseInOut = 4,
  EaseInElastic = 5,
  EaseOutElastic = 6,
  EaseInOutElastic = 7,
  EaseInBounce = 8,
  EaseOutBounce = 9,
  EaseInOutBounce = 10,
};

struct CustomParameters {
  hd::Curve Curve = hd::Curve::Linear(0, 0, 1, 1);
};

// Shared by the three power eases; each ease holds its own copy.
struct EaseInOutParameters {
  int32_t EasingPower = 2;
};

// Shared by the three elastic eases; each ease holds its own copy. The
// oscillation period is 1 - ElasticityPower, so it must stay below 1.
struct EaseInOutElasticParameters {
  float ElasticityPower = 0.5f;
};

// One sub-record per tunable kind, so that e.g. EaseIn and EaseOut are tuned apart.
struct EasingEquationsParameters {
  CustomParameters Custom;
  EaseInOutParameters EaseIn;
  EaseInOutParameters EaseOut;
  EaseInOutParameters EaseInOut;
  EaseInOutElasticParameters EaseInElastic;
  EaseInOutElasticParameters EaseOutElastic;
  EaseInOutElasticParameters EaseInOutElastic;
};

// An easing as a behaviour holds it in scene data.
struct EasingType {
  hd::MotionType MotionType = hd::MotionType::Custom;
  EasingEquationsParameters easingEquationsParameters;
};

}  // namespace hd
