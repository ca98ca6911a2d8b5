/*
 * Describes the easing enum and its parameter records to the type registry, each member under a
 * text key.
 */
#include "util/EasingType.h"

#include "core/TypeRegistry.h"

namespace hd {

// These pairs are written out by hand beside the enum in the header, so a kind added or renumbered
// there has to be changed here as well.
HD_ENUM(MotionType, {"Custom", 0}, {"Linear", 1}, {"EaseIn", 2}, {"EaseOut", 3}, {"EaseInOut", 4},
        {"EaseInElastic", 5}, {"EaseOutElastic", 6}, {"EaseInOutElastic", 7}, {"EaseInBounce", 8},
        {"EaseOutBounce", 9}, {"EaseInOutBounce", 10});

HD_RECORD(CustomParameters) { type.Field("Curve", &CustomParameters::Curve); }

HD_RECORD(EaseInOutParameters) { type.Field("EasingPower", &EaseInOutParameters::EasingPower); }

HD_RECORD(EaseInOutElasticParameters) {
  type.Field("ElasticityPower", &EaseInOutElasticParameters::ElasticityPower);
}

// Linear and the three bounce kinds have no sub-record because they take no parameters; the other
// seven kinds have one each.
HD_RECORD(EasingEquationsParameters) {
  type.Field("Custom", &EasingEquationsParameters::Custom)
      .Field("EaseIn", &EasingEquationsParameters::EaseIn)
      .Field("EaseOut", &EasingEquationsParameters::EaseOut)
      .Field("EaseInOut", &EasingEquationsParameters::EaseInOut)
      .Field("EaseInElastic", &EasingEquationsParameters::EaseInElastic)
      .Field("EaseOutElastic", &EasingEquationsParameters::EaseOutElastic)
      .Field("EaseInOutElastic", &EasingEquationsParameters::EaseInOutElastic);
}

HD_RECORD(EasingType) {
  type.Field("MotionType", &EasingType::MotionType)
      .Field("easingEquationsParameters", &EasingType::easingEquationsParameters);
}

}  // namespace hd
