#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

#include "core/Vec3.h"

namespace hd {

class SceneObject;
class Tweens;

// How a tween's progress maps onto its value. Punch is a pulse: it leaves
// the start value at once toward the target, swings back and forth with a
// shrinking swing and settles back on the start value.
enum class Ease { Linear, OutQuad, OutElastic, Punch };

struct TweenId {
  uint32_t slot = 0;
  uint32_t generation = 0;
};

// A handle to one running tween. Copies name the same tween. Once the tween
// has ended (completed, killed, or its target destroyed) every call on the
// handle does nothing, so a handle may be kept and killed at any time.
//   tweens->Scale(icon, {1.2f, 1.2f, 1.2f}, 0.5f, Ease::Punch).OnComplete([icon = Ref(icon)] { ... });
class Tween {
 public:
  Tween() = default;

  // Starts from this value instead of the target's current one, placing the
  // target there at once. A float sets every axis of a scale; a Vec3 given
  // to a move or turn gives the one component that tween drives.
  Tween& From(float start) { return From(Vec3{start, start, start}); }
  Tween& From(const Vec3& start);
  // Called once, after the end value is set. Not called when the tween is
  // killed or its target destroyed. Capture Refs rather than raw pointers.
  Tween& OnComplete(std::function<void()> callback);
  // Ends the tween where it is, without its completion callback.
  void Kill();
  bool IsActive() const;

 private:
  friend class Tweens;
  Tween(std::weak_ptr<Tweens> service, TweenId id) : service_(std::move(service)), id_(id) {}
  std::weak_ptr<Tweens> service_;
  TweenId id_;
};

// The tweening service (world.Get<Tweens>()). Each tween drives one channel
// of its target from the value the target has when the tween is made to the
// given end, over a duration of game clock; it advances once a frame, after
// the timed sequences and before LateUpdate, and on its first frame at or
// past the end it sets the end value exactly, then calls its callback.
// Moves and turns are in world space, scales in local space. Tweens on
// different channels of one object run side by side.
class Tweens {
 public:
  virtual ~Tweens() = default;

  // The world x (or z) of the target's position.
  virtual Tween MoveX(SceneObject* target, float to, float duration, Ease ease = Ease::OutQuad) = 0;
  virtual Tween MoveZ(SceneObject* target, float to, float duration, Ease ease = Ease::OutQuad) = 0;
  // The world heading in degrees, turned the short way round; tilt is kept.
  virtual Tween RotateY(SceneObject* target, float toDegrees, float duration, Ease ease = Ease::OutQuad) = 0;
  // The local scale. With Ease::Punch the scale pulses toward `to` and ends where it began.
  virtual Tween Scale(SceneObject* target, const Vec3& to, float duration, Ease ease = Ease::OutQuad) = 0;
  // A pulse of the local scale by `punch` that ends on the scale it began with.
  virtual Tween PunchScale(SceneObject* target, const Vec3& punch, float duration) = 0;

 protected:
  static Tween MakeHandle(std::weak_ptr<Tweens> service, TweenId id) { return Tween(std::move(service), id); }

 private:
  friend class Tween;
  // What a handle asks of its tween; a stale id is ignored.
  virtual void SetStart(TweenId id, const Vec3& start) = 0;
  virtual void SetOnComplete(TweenId id, std::function<void()> callback) = 0;
  virtual void Kill(TweenId id) = 0;
  virtual bool IsActive(TweenId id) const = 0;
};

inline Tween& Tween::From(const Vec3& start) {
  if (auto s = service_.lock()) s->SetStart(id_, start);
  return *this;
}

inline Tween& Tween::OnComplete(std::function<void()> callback) {
  if (auto s = service_.lock()) s->SetOnComplete(id_, std::move(callback));
  return *this;
}

inline void Tween::Kill() {
  if (auto s = service_.lock()) s->Kill(id_);
}

inline bool Tween::IsActive() const {
  auto s = service_.lock();
  return s && s->IsActive(id_);
}

}  // namespace hd
