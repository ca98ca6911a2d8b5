#include "platform/tween/TweenSystem.h"

#include <utility>

#include "core/Log.h"
#include "core/Mathf.h"
#include "platform/tween/Eases.h"

namespace hd {
namespace {

// Enough for every pulse and move the hub and the displays run at once; the
// pool only grows past it when more tweens than ever before run together.
constexpr size_t kInitialRecords = 64;

}  // namespace

TweenSystem::TweenSystem() {
  records_.reserve(kInitialRecords);
  free_.reserve(kInitialRecords);
}

Tween TweenSystem::MoveX(SceneObject* target, float to, float duration, Ease ease) {
  return Add(target, Channel::PositionX, {to, 0, 0}, duration, ease, false);
}

Tween TweenSystem::MoveZ(SceneObject* target, float to, float duration, Ease ease) {
  return Add(target, Channel::PositionZ, {to, 0, 0}, duration, ease, false);
}

Tween TweenSystem::RotateY(SceneObject* target, float toDegrees, float duration, Ease ease) {
  return Add(target, Channel::Heading, {toDegrees, 0, 0}, duration, ease, false);
}

Tween TweenSystem::Scale(SceneObject* target, const Vec3& to, float duration, Ease ease) {
  return Add(target, Channel::Scale, to, duration, ease, false);
}

Tween TweenSystem::PunchScale(SceneObject* target, const Vec3& punch, float duration) {
  return Add(target, Channel::Scale, punch, duration, Ease::Punch, true);
}

Tween TweenSystem::Add(SceneObject* target, Channel channel, const Vec3& end, float duration, Ease ease,
                       bool relativeEnd) {
  if (!target) {
    // A scene reference left empty: say so instead of failing later.
    Log::Warning("Tween of a missing object ignored");
    return {};
  }
  uint32_t slot;
  if (!free_.empty()) {
    slot = free_.back();
    free_.pop_back();
  } else {
    slot = static_cast<uint32_t>(records_.size());
    records_.emplace_back();
  }
  Record& r = records_[slot];
  r.target = target;
  r.onComplete = nullptr;
  r.channel = channel;
  r.ease = ease;
  r.start = Read(*target, channel);
  r.end = relativeEnd ? r.start + end : end;
  r.relativeEnd = relativeEnd;
  // A duration of 0 (or nonsense) ends on the next frame rather than now, so
  // the caller can still chain From and OnComplete.
  r.duration = duration > 0.0f ? duration : 0.0f;
  const World* world = target->world();
  r.startTime = world ? world->time() : 0.0;
  r.live = true;
  ++liveCount_;
  return MakeHandle(weak_from_this(), {slot, r.generation});
}

TweenSystem::Record* TweenSystem::Find(TweenId id) {
  if (id.slot >= records_.size()) return nullptr;
  Record& r = records_[id.slot];
  return r.live && r.generation == id.generation ? &r : nullptr;
}

const TweenSystem::Record* TweenSystem::Find(TweenId id) const {
  return const_cast<TweenSystem*>(this)->Find(id);
}

void TweenSystem::Free(uint32_t slot) {
  Record& r = records_[slot];
  r.live = false;
  ++r.generation;  // every handle to it goes stale
  r.target.Reset();
  r.onComplete = nullptr;
  free_.push_back(slot);
  --liveCount_;
}

Vec3 TweenSystem::Read(const SceneObject& target, Channel channel) {
  switch (channel) {
    case Channel::PositionX: return {target.position().x, 0, 0};
    case Channel::PositionZ: return {target.position().z, 0, 0};
    case Channel::Heading: return {target.eulerAngles().y, 0, 0};
    case Channel::Scale: return target.localScale();
  }
  return {};
}

void TweenSystem::Write(SceneObject& target, Channel channel, const Vec3& value) {
  // Only the driven component is written, so an x move, a z move and a turn
  // can run on one object together.
  switch (channel) {
    case Channel::PositionX: {
      Vec3 p = target.position();
      p.x = value.x;
      target.SetPosition(p);
      return;
    }
    case Channel::PositionZ: {
      Vec3 p = target.position();
      p.z = value.x;
      target.SetPosition(p);
      return;
    }
    case Channel::Heading: {
      Vec3 e = target.eulerAngles();
      e.y = value.x;
      target.SetEulerAngles(e);
      return;
    }
    case Channel::Scale: target.SetLocalScale(value); return;
  }
}

Vec3 TweenSystem::ValueAt(const Record& r, float eased) {
  if (r.channel == Channel::Heading)
    return {r.start.x + Mathf::DeltaAngle(r.start.x, r.end.x) * eased, 0, 0};
  return Vec3::LerpUnclamped(r.start, r.end, eased);
}

void TweenSystem::Animate(World& world, float /*dt*/) {
  if (liveCount_ == 0) return;
  const double now = world.time();
  // By index: a completion callback may start tweens and grow the pool. Ones
  // started here wait for the next frame, except those reusing a freed slot,
  // which show their start value now (t = 0), the same thing.
  const size_t count = records_.size();
  for (size_t i = 0; i < count; ++i) {
    Record& r = records_[i];
    if (!r.live) continue;
    SceneObject* target = r.target.Get();
    if (!target) {
      Free(static_cast<uint32_t>(i));  // the target was destroyed: end quietly
      continue;
    }
    const double elapsed = now - r.startTime;
    if (elapsed < r.duration) {
      Write(*target, r.channel, ValueAt(r, EvaluateEase(r.ease, static_cast<float>(elapsed / r.duration))));
      continue;
    }
    // Exactly on the end value (a punch ends where it began).
    Write(*target, r.channel, r.ease == Ease::Punch ? r.start : r.end);
    std::function<void()> done = std::move(r.onComplete);
    Free(static_cast<uint32_t>(i));
    if (done) done();  // may add tweens: `r` is not touched after this
  }
}

void TweenSystem::SetStart(TweenId id, const Vec3& start) {
  Record* r = Find(id);
  if (!r) return;
  SceneObject* target = r->target.Get();
  if (!target) return;
  Vec3 s;
  switch (r->channel) {
    case Channel::PositionX: s = {start.x, 0, 0}; break;
    case Channel::PositionZ: s = {start.z, 0, 0}; break;
    case Channel::Heading: s = {start.y, 0, 0}; break;
    case Channel::Scale: s = start; break;
  }
  if (r->relativeEnd) r->end = s + (r->end - r->start);
  r->start = s;
  Write(*target, r->channel, s);
}

void TweenSystem::SetOnComplete(TweenId id, std::function<void()> callback) {
  if (Record* r = Find(id)) r->onComplete = std::move(callback);
}

void TweenSystem::Kill(TweenId id) {
  if (Find(id)) Free(id.slot);
}

bool TweenSystem::IsActive(TweenId id) const {
  const Record* r = Find(id);
  return r && r->target.IsAlive();
}

Tweens& InstallTweens(World& world) {
  if (auto* existing = dynamic_cast<TweenSystem*>(world.Get<Tweens>())) return *existing;
  auto system = std::make_shared<TweenSystem>();
  world.AddSystem(system.get());
  return *world.Set<Tweens>(std::move(system));
}

}  // namespace hd
