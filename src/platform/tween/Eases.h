#pragma once
#include "core/Tween.h"

namespace hd {

// The eased progress of a tween at t in 0..1. Every ease gives exactly 0 at
// t = 0; at t = 1 every ease gives exactly 1 except Punch, which gives 0
// (it ends back on its start). OutElastic overshoots 1 on the way.
float EvaluateEase(Ease ease, float t);

}  // namespace hd
