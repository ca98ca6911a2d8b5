// Moving a controller on by one frame: transitions, clip time, events, pose.
#include <algorithm>

#include "core/Log.h"
#include "core/Quat.h"
#include "core/TypeRegistry.h"
#include "platform/anim/AnimationRuntime.h"

namespace hd {
namespace {

// A frame longer than this many passes and switches drops the rest of its
// time: a stall must not turn into a flood of events.
constexpr int kMaxSegments = 64;

Variant ArgumentFor(const MethodInfo& m, const AnimationEvent& e) {
  switch (m.arg) {
    case ArgKind::Bool:
      return e.intParameter != 0;
    case ArgKind::Int:
      return e.intParameter;
    case ArgKind::Float:
      return e.floatParameter;
    case ArgKind::String:
      return e.stringParameter;
    case ArgKind::None:
    case ArgKind::Object:
      break;
  }
  return {};
}

// The first live component, on the object or the nearest one above, whose
// type has the method.
Component* Receiver(SceneObject* from, std::string_view method, const MethodInfo*& found) {
  for (SceneObject* o = from; o; o = o->parent())
    for (const auto& c : o->components()) {
      if (!c->isActiveAndEnabled() || !c->type()) continue;
      if (const MethodInfo* m = c->type()->FindMethod(method)) {
        found = m;
        return c.get();
      }
    }
  return nullptr;
}

Vec3 Sample(const std::vector<AnimationKeyframe>& keys, double t) {
  if (t <= keys.front().time) return keys.front().value;
  for (size_t i = 1; i < keys.size(); ++i) {
    const AnimationKeyframe& b = keys[i];
    if (t > b.time) continue;
    const AnimationKeyframe& a = keys[i - 1];
    const double span = b.time - a.time;
    const float u = span > 0 ? static_cast<float>((t - a.time) / span) : 1.0f;
    return a.value + (b.value - a.value) * u;
  }
  return keys.back().value;
}

}  // namespace

void AnimationController::Runtime::Advance(AnimationController& c, double seconds) {
  if (state < 0) return;
  Ref<AnimationController> self(&c);

  // Transitions without an exit time: the first that holds, in list order.
  for (const Link& l : links)
    if (!l.hasExitTime && Leaves(l) && Holds(l)) {
      Enter(c, l.to, 0);
      break;
    }

  double remaining = std::max(0.0, seconds) * std::max(0.0f, c.speed);  // seconds of the controller's clock
  for (int segment = 0; segment < kMaxSegments; ++segment) {
    const double length = LengthOf(c, state);
    const bool loop = LoopOf(c, state);
    const double rate = std::max(0.0f, c.states[static_cast<size_t>(state)].speed);

    const Link* exit = nullptr;
    for (const Link& l : links)
      if (l.hasExitTime && Leaves(l) && Holds(l)) {
        exit = &l;
        break;
      }
    // Where in the pass the exit falls; in a loop an exit at 0 is the end of the pass.
    double exitAt = exit ? exit->exitTime * length : -1;
    if (exit && loop && exitAt <= 0) exitAt = length;
    if (exit && !loop && time >= exitAt) {  // a one-shot past its exit leaves at once
      Enter(c, exit->to, 0);
      continue;
    }
    if (remaining <= 0 || rate <= 0 || !(length > 0)) break;
    if (!loop && time >= length) break;  // holding the last pose

    double end = length;
    if (exit && exitAt > time) end = std::min(end, exitAt);
    const double step = std::min(remaining * rate, end - time);
    const double from = time;
    time = from + step;
    remaining -= step / rate;
    const bool reachedEnd = time >= length;
    if (reachedEnd) time = length;

    // Events in [from, time); one at the very end of the clip fires as the pass ends.
    if (const AnimationClipData* clip = ClipOf(c, state)) {
      const uint32_t before = serial;
      for (const TimedEvent& e : clipInfo[static_cast<size_t>(stateClip[static_cast<size_t>(state)])].events) {
        if (e.time < from) continue;
        if (e.time > time || (e.time == time && !reachedEnd)) break;
        const AnimationEvent& event = clip->events[static_cast<size_t>(e.index)];
        const MethodInfo* method = nullptr;
        Component* target = Receiver(c.object(), event.method, method);
        if (!target) {
          Warn(c, "receiver:" + event.method,
               "event '" + event.method + "' of clip '" + clip->name +
                   "' has no receiver: no live component here or above has that method");
          continue;
        }
        method->invoke(target, ArgumentFor(*method, event));
        // The handler may have destroyed the controller or switched its state.
        if (!self || serial != before) {
          if (self) ApplyPose(c);
          return;
        }
      }
    }

    if (exit && exitAt > from && time >= exitAt) {
      Enter(c, exit->to, 0);
      continue;
    }
    if (reachedEnd && loop) {
      time = 0;
      ++passes;
    }
  }
  ApplyPose(c);
}

void AnimationController::Runtime::ApplyPose(AnimationController& c) const {
  const AnimationClipData* clip = ClipOf(c, state);
  if (!clip) return;
  const Clip& info = clipInfo[static_cast<size_t>(stateClip[static_cast<size_t>(state)])];
  for (size_t i = 0; i < clip->tracks.size() && i < info.targets.size(); ++i) {
    const AnimationTrack& track = clip->tracks[i];
    SceneObject* target = info.targets[i].Get();
    if (!target || track.keys.empty()) continue;
    const Vec3 v = Sample(track.keys, time);
    switch (track.property) {
      case AnimatedProperty::LocalPosition:
        target->SetLocalPosition(v);
        break;
      case AnimatedProperty::LocalRotation:
        target->SetLocalRotation(Quat::Euler(v));
        break;
      case AnimatedProperty::LocalScale:
        target->SetLocalScale(v);
        break;
    }
  }
}

}  // namespace hd
