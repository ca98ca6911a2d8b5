#pragma once
#include <cstdint>
#include <string>

#include "core/Component.h"

namespace hd {

// The definition of one currency: a shared asset that scene data points at
// and nothing changes at run time. Its id is also the save-store key of the
// amount held.
class Currency : public Component {
 public:
  std::string id;
  int32_t startAmount = 0;  // assumed while nothing is stored under id
  bool isCapped = false;
  int32_t maxCap = 0;  // upper limit of a credit when isCapped is set

  const std::string& GetID() const { return id; }
  int32_t GetStartAmount() const { return startAmount; }
  bool IsCapped() const { return isCapped; }
  int32_t GetMaxCap() const { return maxCap; }
};

}  // namespace hd
