#pragma once
#include "core/Component.h"
#include "core/Vec3.h"

namespace hd {

// Spins its object about its own axes at a constant rate.
class Rotator : public Behaviour {
 public:
  Vec3 EulerAngles;  // degrees per second

  void Update() override;
};

}  // namespace hd
