#include "digsite/TileEase.h"

#include "core/SceneObject.h"
#include "core/TypeRegistry.h"
#include "core/World.h"
#include "util/EasingEquations.h"

namespace hd {
namespace {

constexpr float kSinkDepth = 0.4f;

}  // namespace

HD_COMPONENT(TileEase, Behaviour) {
  type.Field("duration", &TileEase::duration)
      .Field("motionType", &TileEase::motionType)
      .Method("Hit", &TileEase::Hit);
}

void TileEase::Start() { CaptureRest(); }

void TileEase::CaptureRest() {
  if (captured_) return;
  captured_ = true;
  oldPosition = object()->localPosition();
}

void TileEase::Hit() {
  if (!object()->activeInHierarchy()) return;
  // A hit before the scene's start would otherwise ease towards the origin.
  CaptureRest();
  StartSequence(C_Ease());
}

TimedSequence TileEase::C_Ease() {
  const float sunk = oldPosition.y - kSinkDepth;
  const double start = world().time();
  while (world().time() < start + duration) {
    const float t = static_cast<float>((world().time() - start) / duration);
    const float e = EasingEquations::Evaluate(t, motionType.MotionType, motionType.easingEquationsParameters);
    const Vec3 p = object()->localPosition();
    // Unclamped: an overshooting ease may lift the tile above its rest height.
    object()->SetLocalPosition({p.x, sunk + (oldPosition.y - sunk) * e, p.z});
    co_await NextFrame();
  }
  object()->SetLocalPosition(oldPosition);
}

}  // namespace hd
