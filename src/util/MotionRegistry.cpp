#include "util/MotionRegistry.h"

#include <cstring>
#include <limits>

#include "core/Mathf.h"
#include "core/Quat.h"
#include "core/SceneObject.h"
#include "util/FloatingAnimation.h"
#include "util/Rotator.h"

namespace hd {

MotionRegistry& MotionRegistry::Of(World& world) { return world.SystemOf<MotionRegistry>(); }

void MotionRegistry::BeforeUpdate(World&, float dt) {
  // Nothing joins or leaves while a spin turns its own object.
  const uint64_t stamp = SceneObject::NewTransformStamp();
  for (Spin& s : spins_)
    if (s.owner) Turn(s, dt, stamp);
  if (spinHoles_ > 0) Compact(spins_, spinHoles_);
}

void MotionRegistry::BeforeSequences(World& world) {
  const uint64_t frame = world.frameCount();
  const double now = world.time();
  const uint64_t stamp = SceneObject::NewTransformStamp();
  for (Float& f : floats_)
    if (f.owner && f.joinedFrame != frame) Advance(f, now, stamp);
  if (floatHoles_ > 0) Compact(floats_, floatHoles_);
}

// One frame's turn of `deltaTime` seconds of game clock.
void MotionRegistry::Turn(Spin& s, float deltaTime, uint64_t stamp) {
  const Vec3 degrees = s.owner->EulerAngles * deltaTime;
  if (!(degrees == s.turnFor)) Retune(s, degrees);
  // localRotation * turn with whole quaternions: each lane the same four
  // products as Quat's *, summed in the same order, so the same numbers.
  SceneObject& o = *s.object;
  static_assert(sizeof(F4) == sizeof(Quat), "a rotation is read as its four lanes");
  F4 a;
  std::memcpy(&a, &o.localRotation(), sizeof a);
  const F4 r = ((__builtin_shufflevector(a, a, 3, 3, 3, 3) * s.columns[0] +
                 __builtin_shufflevector(a, a, 0, 1, 2, 0) * s.columns[1]) +
                __builtin_shufflevector(a, a, 1, 2, 0, 1) * s.columns[2]) -
               __builtin_shufflevector(a, a, 2, 0, 1, 2) * s.columns[3];
  o.SetLocalRotation({r[0], r[1], r[2], r[3]}, stamp);
}

void MotionRegistry::Retune(Spin& s, const Vec3& degrees) {
  s.turnFor = degrees;
  const Quat t = Quat::Euler(degrees);
  s.columns[0] = F4{t.x, t.y, t.z, t.w};
  s.columns[1] = F4{t.w, t.w, t.w, -t.x};
  s.columns[2] = F4{t.z, t.x, t.y, -t.y};
  s.columns[3] = F4{t.y, t.z, t.x, t.z};
}

// One step at game time `now`: each pass takes its whole duration from the
// frame it began in, and the next begins in the frame the last ends.
void MotionRegistry::Advance(Float& f, double now, uint64_t stamp) {
  if (f.midPass)
    f.tookAFrame = true;
  else
    BeginPass(f, now);
  FloatingAnimation& owner = *f.owner;
  for (;;) {
    if (now < f.passStart + owner.durationToTargetPos) {
      const float t = Mathf::Clamp01(static_cast<float>((now - f.passStart) / owner.durationToTargetPos));
      // from + (to - from) * t, the three lanes at once.
      const F4 p = f.from + f.way * t;
      f.object->SetLocalPosition({p[0], p[1], p[2]}, stamp);
      f.midPass = true;
      return;
    }
    f.object->SetLocalPosition(f.to, stamp);
    owner.isAtStart = !owner.isAtStart;
    // A pass of no time (a duration of 0 or less) would be followed at once
    // by the next, without end: such a float flips once a frame instead.
    if (!f.tookAFrame) {
      f.midPass = false;
      return;
    }
    BeginPass(f, now);
  }
}

void MotionRegistry::BeginPass(Float& f, double now) {
  const FloatingAnimation& owner = *f.owner;
  const Vec3 from = f.object->localPosition();
  f.to = owner.isAtStart ? owner.targetPos : owner.startPos;
  f.from = F4{from.x, from.y, from.z, 0};
  f.way = F4{f.to.x, f.to.y, f.to.z, 0} - f.from;
  f.passStart = now;
  f.tookAFrame = false;
}

// Leaving leaves a hole, closed after the next pass, so that the order of
// joining holds (a swap would change which of two on one object goes first).
template <class T>
void MotionRegistry::Compact(std::vector<T>& list, size_t& holes) {
  size_t w = 0;
  for (T& entry : list) {
    if (!entry.owner) continue;
    entry.owner->motionSlot_ = static_cast<int32_t>(w);
    list[w++] = entry;
  }
  list.resize(w);
  holes = 0;
}

// Each behaviour remembers its slot, so leaving costs the same however many
// there are (a scene teardown switches them all off).
template <class T, class Owner>
void MotionRegistry::LeaveList(std::vector<T>& list, size_t& holes, Owner& owner) {
  const int32_t slot = owner.motionSlot_;
  owner.motionSlot_ = -1;
  owner.registry_ = nullptr;
  if (slot < 0 || static_cast<size_t>(slot) >= list.size() || list[static_cast<size_t>(slot)].owner != &owner) return;
  list[static_cast<size_t>(slot)].owner = nullptr;
  ++holes;
}

void MotionRegistry::Join(Rotator& r) {
  if (r.motionSlot_ >= 0) return;
  r.motionSlot_ = static_cast<int32_t>(spins_.size());
  r.registry_ = this;
  Spin& s = spins_.emplace_back();
  s.object = r.object();
  s.owner = &r;
  s.turnFor = {std::numeric_limits<float>::quiet_NaN(), 0, 0};  // no turn yet: made on the first pass
}

void MotionRegistry::Leave(Rotator& r) { LeaveList(spins_, spinHoles_, r); }

void MotionRegistry::Join(FloatingAnimation& f, double now, uint64_t frame) {
  if (f.motionSlot_ < 0) {
    f.motionSlot_ = static_cast<int32_t>(floats_.size());
    f.registry_ = this;
    floats_.emplace_back();
  }
  Float& entry = floats_[static_cast<size_t>(f.motionSlot_)];
  entry.object = f.object();
  entry.owner = &f;
  entry.midPass = false;
  // The first pass begins at once, its first step in this frame.
  Advance(entry, now, SceneObject::NewTransformStamp());
  entry.joinedFrame = frame;
}

void MotionRegistry::Leave(FloatingAnimation& f) { LeaveList(floats_, floatHoles_, f); }

}  // namespace hd
