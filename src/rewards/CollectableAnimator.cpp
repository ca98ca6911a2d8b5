#include "rewards/CollectableAnimator.h"

#include "core/SceneObject.h"
#include "core/TypeRegistry.h"
#include "core/World.h"
#include "rewards/CollectablesManager.h"
#include "shell/SFXManager.h"

namespace hd {

HD_COMPONENT(CollectableAnimator, Behaviour) { type.Field("collectSFX", &CollectableAnimator::collectSFX); }

void CollectableAnimator::Move() {
  flying_ = StartSequence(C_GO()).IsRunning();
}

void CollectableAnimator::OnDisable() {
  // A flight cut short (the piece or a parent switched off) leaves the piece
  // free and hidden, as a landing does, instead of on where it stopped.
  if (!flying_) return;
  flying_ = false;
  object()->SetLocalScale(Vec3::Zero());
  object()->SetActive(false);
}

void CollectableAnimator::Land() {
  flying_ = false;
  if (SFXManager* sfx = SFXManager::Instance.Get()) sfx->PlayClip(collectSFX);
  // Not moved onto the target: hidden and switched off where it is.
  object()->SetLocalScale(Vec3::Zero());
  object()->SetActive(false);
}

TimedSequence CollectableAnimator::C_GO() {
  const CollectablesManager* m = manager.Get();
  if (!m) {
    Land();
    co_return;
  }
  Random& random = world().random();
  const double start = world().time();
  const float T = random.Range(m->duration.x, m->duration.y);
  const float H = random.Range(m->heightMultiplier.x, m->heightMultiplier.y);
  Vec3 p = targetPos ? targetPos->position() : startPos;
  while (world().time() < start + T) {
    if (!(m = manager.Get())) break;
    const float t = m->easing.Evaluate(static_cast<float>((world().time() - start) / T));
    SceneObject* self = object();
    // The raw quaternion components are taken as angles: a yaw of
    // 270 * rotationCurve(t) with a tilt of under a degree.
    const Quat q = self->rotation();
    self->SetEulerAngles({q.x, q.y + 270.0f * m->rotationCurve.Evaluate(t), q.z});
    const float s = m->sizeCurve.Evaluate(t);
    self->SetLocalScale({s, s, s});
    // The target is read every frame, so a moving machine is followed.
    if (const SceneObject* target = targetPos.Get()) p = target->position();
    const float a = m->xCurve.Evaluate(t);
    const float h = m->yCurve.Evaluate(t);
    self->SetPosition({startPos.x * (1 - a) + p.x * a, startPos.y * (1 - a) + p.y * a + h * H,
                       startPos.z * (1 - a) + p.z * a});
    co_await NextFrame();
  }
  Land();
}

}  // namespace hd
