#pragma once
#include <cstdint>
#include <cstring>
#include <limits>

#include "core/Component.h"
#include "core/Quat.h"
#include "core/SceneObject.h"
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

  // One frame's turn of `deltaTime` seconds of game clock.
  void Turn(float deltaTime) {
    const Vec3 degrees = EulerAngles * deltaTime;
    if (!(degrees == turnFor_)) Retune(degrees);
    // localRotation * turn with whole quaternions: each lane the same four
    // products as Quat's *, summed in the same order, so the same numbers.
    SceneObject& o = *object();
    F4 a;
    std::memcpy(&a, &o.localRotation(), sizeof a);
    const F4 r = ((__builtin_shufflevector(a, a, 3, 3, 3, 3) * columns_[0] +
                   __builtin_shufflevector(a, a, 0, 1, 2, 0) * columns_[1]) +
                  __builtin_shufflevector(a, a, 1, 2, 0, 1) * columns_[2]) -
                 __builtin_shufflevector(a, a, 2, 0, 1, 2) * columns_[3];
    o.SetLocalRotation({r[0], r[1], r[2], r[3]});
  }

 private:
  friend class MotionRegistry;
  using F4 = float __attribute__((vector_size(16)));
  static_assert(sizeof(F4) == sizeof(Quat));
  void Join();
  void Retune(const Vec3& degrees);

  // The last frame's turn, kept while the rate and the frame time stay: most
  // frames are alike, and the turn is the same numbers every time. Kept as
  // the columns Turn multiplies by: the turn's parts in the order and with
  // the signs each lane of the product takes them.
  Vec3 turnFor_{std::numeric_limits<float>::quiet_NaN(), 0, 0};  // none yet
  F4 columns_[4] = {{0, 0, 0, 1}, {1, 1, 1, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}};  // the identity
  MotionRegistry* registry_ = nullptr;  // while joined
  int32_t motionSlot_ = -1;
  bool started_ = false;
};

}  // namespace hd
