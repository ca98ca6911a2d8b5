#pragma once
#include <cstdint>

#include "core/Component.h"
#include "core/Vec3.h"

namespace hd {

class MotionRegistry;

// Spins its object about its own axes at a constant rate. The world's
// motion registry turns every live one once a frame, before the updates.
class Rotator : public Behaviour {
 public:
  Vec3 EulerAngles;  // degrees per second

  ~Rotator() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class MotionRegistry;
  void Join();

  MotionRegistry* registry_ = nullptr;  // while joined
  int32_t motionSlot_ = -1;
  bool started_ = false;
};

}  // namespace hd
