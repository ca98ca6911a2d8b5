#include "util/TarvelUtilities.h"

#include <cmath>
#include <vector>

namespace hd {

const WaitSeconds& TarvelUtilities::GetWaitForSeconds(float seconds) {
  // NaN never equals its own key and would add an entry on every call.
  if (std::isnan(seconds)) seconds = 0.0f;
  if (auto it = yieldersDictionary.find(seconds); it != yieldersDictionary.end()) return it->second;
  if (yieldersDictionary.size() < kMostCached) return yieldersDictionary.try_emplace(seconds, seconds).first->second;
  constexpr size_t kSpares = 8;
  static std::vector<WaitSeconds> spares(kSpares, WaitSeconds(0.0f));  // never resized: references stay valid
  static size_t next = 0;
  WaitSeconds& spare = spares[next];
  next = (next + 1) % kSpares;
  spare.seconds = seconds;
  return spare;
}

float TarvelUtilities::Remap(float value, float from1, float to1, float from2, float to2) {
  if (from1 == to1) return from2;
  return (value - from1) / (to1 - from1) * (to2 - from2) + from2;
}

}  // namespace hd
