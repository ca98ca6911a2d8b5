#pragma once
#include <unordered_map>

#include "core/TimedSequence.h"

namespace hd {

// Helpers shared by timed behaviours.
class TarvelUtilities {
 public:
  TarvelUtilities() = delete;

  // One wait per distinct duration, kept for the whole run so that repeated
  // waits of the same length reuse one object. Main thread only. Bounded:
  // random delays ask for a new length nearly every time, and a cache that
  // kept each would grow for as long as the game runs.
  static constexpr size_t kMaxCachedWaits = 256;
  static inline std::unordered_map<float, WaitSeconds> yieldersDictionary;

  // A wait of `seconds` of game clock:  co_await TarvelUtilities::GetWaitForSeconds(0.5f);
  // Await it at once, as above: once the cache is full, lengths it does not
  // hold share one spare wait that the next such call sets afresh (a wait
  // reads its length when it is awaited, so one already waiting is not
  // changed). The reference itself stays valid for the whole run.
  static const WaitSeconds& GetWaitForSeconds(float seconds);

  // value mapped from from1..to1 onto from2..to2, unclamped. An empty source
  // range (from1 == to1) has no place for value and yields from2.
  static float Remap(float value, float from1, float to1, float from2, float to2);
};

}  // namespace hd
