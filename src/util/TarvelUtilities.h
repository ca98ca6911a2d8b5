#pragma once
#include <unordered_map>

#include "core/TimedSequence.h"

namespace hd {

// Helpers shared by timed behaviours.
class TarvelUtilities {
 public:
  TarvelUtilities() = delete;

  // One wait per distinct duration, kept for the whole run so that repeated
  // waits of the same length reuse one object. Main thread only.
  static inline std::unordered_map<float, WaitSeconds> yieldersDictionary;

  // A wait of `seconds` of game clock:  co_await TarvelUtilities::GetWaitForSeconds(0.5f);
  // The reference stays valid for the whole run.
  static const WaitSeconds& GetWaitForSeconds(float seconds);

  // value mapped from from1..to1 onto from2..to2, unclamped. An empty source
  // range (from1 == to1) has no place for value and yields from2.
  static float Remap(float value, float from1, float to1, float from2, float to2);
};

}  // namespace hd
