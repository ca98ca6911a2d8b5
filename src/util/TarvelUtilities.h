#pragma once
#include <cstddef>
#include <unordered_map>

#include "core/TimedSequence.h"

namespace hd {

// Helpers shared by timed behaviours.
class TarvelUtilities {
 public:
  TarvelUtilities() = delete;

  // One wait per distinct duration, kept for the whole run so that repeated
  // waits of the same length reuse one object, up to kMostCached durations.
  // Random delays are nearly all distinct: unbounded, they would grow the
  // cache by an entry or two with every animated reward for as long as the
  // game runs. Main thread only.
  static constexpr size_t kMostCached = 256;
  static inline std::unordered_map<float, WaitSeconds> yieldersDictionary;

  // A wait of `seconds` of game clock:  co_await TarvelUtilities::GetWaitForSeconds(0.5f);
  // The reference stays valid for the whole run. Once the cache is full, a
  // new duration gets one of a few spare waits in turn: a wait reads its
  // duration only as the sequence begins to wait on it, so a spare handed on
  // to the next caller changes no wait already begun.
  static const WaitSeconds& GetWaitForSeconds(float seconds);

  // value mapped from from1..to1 onto from2..to2, unclamped. An empty source
  // range (from1 == to1) has no place for value and yields from2.
  static float Remap(float value, float from1, float to1, float from2, float to2);
};

}  // namespace hd
