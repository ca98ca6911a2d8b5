/*
 * Registers the animation data types with their named fields, resolves a controller's name-based
 * graph into index tables, and carries the calls that drive it. The tables live in a Runtime built
 * on first use by Built, so even a getter may build the graph and enter the first state. SetBool
 * and Play change that Runtime, while Advance moves it on and is called by the AnimationSystem
 * that OnEnable joins and OnDisable leaves. The indices point into the component's own lists, so
 * after editing those lists call Rebuild.
 */
#include "core/AnimationController.h"

#include <algorithm>
#include <cmath>

#include "core/Log.h"
#include "core/TypeRegistry.h"
#include "core/World.h"
#include "platform/anim/AnimationRuntime.h"
#include "platform/anim/AnimationSystem.h"

namespace hd {

HD_ENUM(AnimatedProperty, {"LocalPosition", 0}, {"LocalRotation", 1}, {"LocalScale", 2});

HD_RECORD(AnimationKeyframe) { type.Field("time", &AnimationKeyframe::time).Field("value", &AnimationKeyframe::value); }

HD_RECORD(AnimationTrack) {
  type.Field("path", &AnimationTrack::path)
      .Field("property", &AnimationTrack::property)
      .Field("keys", &AnimationTrack::keys);
}

HD_RECORD(AnimationEvent) {
  type.Field("time", &AnimationEvent::time)
      .Field("method", &AnimationEvent::method)
      .Field("intParameter", &AnimationEvent::intParameter)
      .Field("floatParameter", &AnimationEvent::floatParameter)
      .Field("stringParameter", &AnimationEvent::stringParameter);
}

HD_RECORD(AnimationClipData) {
  type.Field("name", &AnimationClipData::name)
      .Field("length", &AnimationClipData::length)
      .Field("loop", &AnimationClipData::loop)
      .Field("tracks", &AnimationClipData::tracks)
      .Field("events", &AnimationClipData::events);
}

HD_RECORD(AnimationParameter) {
  type.Field("name", &AnimationParameter::name).Field("defaultValue", &AnimationParameter::defaultValue);
}

HD_RECORD(AnimationState) {
  type.Field("name", &AnimationState::name).Field("clip", &AnimationState::clip).Field("speed", &AnimationState::speed);
}

HD_RECORD(AnimationTransition) {
  type.Field("from", &AnimationTransition::from)
      .Field("to", &AnimationTransition::to)
      .Field("parameter", &AnimationTransition::parameter)
      .Field("value", &AnimationTransition::value)
      .Field("hasExitTime", &AnimationTransition::hasExitTime)
      .Field("exitTime", &AnimationTransition::exitTime);
}

HD_COMPONENT(AnimationController, Component) {
  type.OnePerObject();
  type.Field("parameters", &AnimationController::parameters)
      .Field("clips", &AnimationController::clips)
      .Field("states", &AnimationController::states)
      .Field("transitions", &AnimationController::transitions)
      .Field("speed", &AnimationController::speed);
}

namespace {

std::string ObjectName(const Component& c) { return c.object() ? c.object()->name : std::string("?"); }

// Null when the component has no object, its object has no world, or the world has no animation
// system. A controller enabled before the system exists is picked up later by InstallAnimation.
AnimationSystem* SystemOf(const Component& c) {
  World* w = c.object() ? c.object()->world() : nullptr;
  return w ? w->Get<AnimationSystem>() : nullptr;
}

}  // namespace

// ---------------------------------------------------------------- the graph

void AnimationController::Runtime::Warn(const AnimationController& c, const std::string& key,
                                        const std::string& message) {
  // The keys are kept in the Runtime, so a Rebuild forgets them and a fault that remains is logged
  // again.
  if (std::find(warned.begin(), warned.end(), key) != warned.end()) return;
  warned.push_back(key);
  Log::Warning("animation on '" + ObjectName(c) + "': " + message);
}

// With duplicate names the first state wins; -1 means there is none.
int AnimationController::Runtime::FindState(const AnimationController& c, std::string_view name) const {
  for (size_t i = 0; i < c.states.size(); ++i)
    if (c.states[i].name == name) return static_cast<int>(i);
  return -1;
}

int AnimationController::Runtime::FindParam(const AnimationController& c, std::string_view name) const {
  for (size_t i = 0; i < c.parameters.size(); ++i)
    if (c.parameters[i].name == name) return static_cast<int>(i);
  return -1;
}

// Fills the tables in dependency order: the clip and state tables must be complete before the
// closing Enter, which indexes both. Faulty data is warned about and worked around, so a partly
// wrong graph still plays.
void AnimationController::Runtime::Build(AnimationController& c) {
  values.clear();
  for (const AnimationParameter& p : c.parameters) values.push_back(p.defaultValue ? 1 : 0);

  clipInfo.assign(c.clips.size(), {});
  for (size_t i = 0; i < c.clips.size(); ++i) {
    const AnimationClipData& clip = c.clips[i];
    Clip& info = clipInfo[i];
    // Written as a negation so that a NaN length is reported along with zero and negative ones.
    if (!(clip.length > 0))
      Warn(c, "length:" + clip.name,
           "clip '" + clip.name + "' has no length; it holds its first keys and fires no events");
    for (size_t e = 0; e < clip.events.size(); ++e) {
      const float t = clip.events[e].time;
      if (t < 0 || t > clip.length)
        Warn(c, "event:" + clip.name + ":" + std::to_string(e),
             "event '" + clip.events[e].method + "' of clip '" + clip.name +
                 "' lies outside the clip; it fires at the nearer end");
      // In a clip of length 2, an event at 2.5 is stored at 2 and one at -1 at 0. Raising a
      // negative length to 0 keeps the upper bound from falling below the lower, which std::clamp
      // requires.
      info.events.push_back({std::clamp(static_cast<double>(t), 0.0, static_cast<double>(std::max(clip.length, 0.0f))),
                             static_cast<int>(e)});
    }
    // Playback stops scanning at the first event beyond the current time, so the list must be in
    // time order. The stable sort lets events at the same time fire in the order they were listed.
    std::stable_sort(info.events.begin(), info.events.end(),
                     [](const TimedEvent& a, const TimedEvent& b) { return a.time < b.time; });
    // The targets start empty; Enter looks them up when a state using the clip is entered.
    info.targets.resize(clip.tracks.size());
  }

  stateClip.assign(c.states.size(), -1);
  for (size_t s = 0; s < c.states.size(); ++s) {
    const std::string& name = c.states[s].clip;
    // A state may have no clip on purpose: it keeps -1 and causes no warning.
    if (name.empty()) continue;
    // The search runs to the end, so among clips of the same name the last one is used, unlike
    // FindState, which takes the first.
    for (size_t i = 0; i < c.clips.size(); ++i)
      if (c.clips[i].name == name) stateClip[s] = static_cast<int>(i);
    if (stateClip[s] < 0) Warn(c, "clip:" + name, "state '" + c.states[s].name + "' names no clip '" + name + "'");
  }

  links.clear();
  for (const AnimationTransition& t : c.transitions) {
    Link l;
    // Here -1 can mean either "from any state" or "name not found"; badFrom below tells the two
    // apart.
    l.from = t.from.empty() || t.from == "Any" ? -1 : FindState(c, t.from);
    l.to = FindState(c, t.to);
    l.param = t.parameter.empty() ? -1 : FindParam(c, t.parameter);
    l.value = t.value;
    l.hasExitTime = t.hasExitTime;
    l.exitTime = std::clamp(t.exitTime, 0.0f, 1.0f);
    const bool badFrom = !(t.from.empty() || t.from == "Any") && l.from < 0;
    // A link with an unresolved name must not be stored: its -1 would read as "any state" or "no
    // condition", and the transition would fire far too often.
    if (badFrom || l.to < 0 || (!t.parameter.empty() && l.param < 0)) {
      Warn(c, "link:" + t.from + ">" + t.to,
           "transition '" + t.from + "' -> '" + t.to + "' names an unknown state or parameter; it is left out");
      continue;
    }
    links.push_back(l);
  }

  state = -1;
  // The first state listed is the starting one. Without states, state stays -1 and advancing does
  // nothing.
  if (!c.states.empty()) Enter(c, 0, 0);
}

const AnimationClipData* AnimationController::Runtime::ClipOf(const AnimationController& c, int s) const {
  if (s < 0 || static_cast<size_t>(s) >= stateClip.size()) return nullptr;
  const int i = stateClip[static_cast<size_t>(s)];
  return i < 0 ? nullptr : &c.clips[static_cast<size_t>(i)];
}

// A state without a clip still has a clock: a one-second loop.
double AnimationController::Runtime::LengthOf(const AnimationController& c, int s) const {
  const AnimationClipData* clip = ClipOf(c, s);
  return clip ? std::max(0.0, static_cast<double>(clip->length)) : 1.0;
}

// A clip without length has nothing to go round: it counts as ended at once.
bool AnimationController::Runtime::LoopOf(const AnimationController& c, int s) const {
  const AnimationClipData* clip = ClipOf(c, s);
  return clip ? clip->loop && clip->length > 0 : true;
}

// Expects a valid state index. The serial moves even when the same state is entered again, which
// is how a running Advance notices that an event handler called Play.
void AnimationController::Runtime::Enter(AnimationController& c, int newState, double atTime) {
  state = newState;
  time = atTime;
  passes = 0;
  ++serial;
  const int ci = stateClip[static_cast<size_t>(newState)];
  if (ci < 0) return;
  const AnimationClipData& clip = c.clips[static_cast<size_t>(ci)];
  Clip& info = clipInfo[static_cast<size_t>(ci)];
  for (size_t i = 0; i < clip.tracks.size(); ++i) {
    // Targets already found are kept for later entries. A missing one is looked up again each
    // time, so a child added afterwards is found at the next entry.
    if (info.targets[i]) continue;
    const std::string& path = clip.tracks[i].path;
    SceneObject* target = path.empty() ? c.object() : (c.object() ? c.object()->FindChild(path) : nullptr);
    if (!target)
      Warn(c, "path:" + clip.name + ":" + path, "clip '" + clip.name + "' keys '" + path + "', which is not below it");
    info.targets[i] = target;
  }
}

// ---------------------------------------------------------------- the component

AnimationController::AnimationController() = default;
// Defined here because destroying the owned Runtime needs its full definition, which the included
// AnimationRuntime.h supplies.
AnimationController::~AnimationController() = default;

AnimationController::Runtime& AnimationController::Built() const {
  if (!rt_) {
    rt_ = std::make_unique<Runtime>();
    rt_->Build(const_cast<AnimationController&>(*this));
  }
  return *rt_;
}

void AnimationController::Rebuild() {
  // The event handler was called from the Runtime's own Advance, so dropping the Runtime now would
  // destroy an object whose method is still running.
  if (advancing_) {
    Log::Warning("animation on '" + ObjectName(*this) + "': Rebuild from inside its own event is ignored");
    return;
  }
  // A rebuild starts over: parameters return to their defaults and playback to the start of the
  // first state.
  rt_.reset();
  Built();
}

// Only stores the value. Transitions that depend on it are judged in the next Advance, so a value
// set and reset between two frames has no effect.
void AnimationController::SetBool(std::string_view name, bool value) {
  Runtime& rt = Built();
  const int p = rt.FindParam(*this, name);
  if (p < 0) {
    rt.Warn(*this, "param:" + std::string(name), "no bool parameter '" + std::string(name) + "'");
    return;
  }
  rt.values[static_cast<size_t>(p)] = value ? 1 : 0;
}

bool AnimationController::GetBool(std::string_view name) const {
  Runtime& rt = Built();
  const int p = rt.FindParam(*this, name);
  // An unknown name reads as false, without the warning SetBool gives.
  return p >= 0 && rt.values[static_cast<size_t>(p)] != 0;
}

void AnimationController::Play(std::string_view stateName, int layer, float normalizedTime) {
  Runtime& rt = Built();
  if (layer != 0 && layer != -1) {
    rt.Warn(*this, "layer:" + std::to_string(layer), "there is one layer; layer " + std::to_string(layer) + " ignored");
    return;
  }
  const int s = rt.FindState(*this, stateName);
  if (s < 0) {
    rt.Warn(*this, "state:" + std::string(stateName), "no state '" + std::string(stateName) + "' to play");
    return;
  }
  // A loop starts within its pass; a one-shot past its end holds the end.
  double t = std::isfinite(normalizedTime) ? normalizedTime : 0.0;
  // For a loop 1.25 becomes 0.25 and -0.25 becomes 0.75; a one-shot turns them into 1 and 0. With
  // a two-second looping clip, 1.25 therefore starts at 0.5 seconds.
  t = rt.LoopOf(*this, s) ? t - std::floor(t) : std::clamp(t, 0.0, 1.0);
  rt.Enter(*this, s, t * rt.LengthOf(*this, s));
}

// The view points into the states list, so it must not be kept across a change to that list.
std::string_view AnimationController::currentState() const {
  const Runtime& rt = Built();
  if (rt.state < 0 || static_cast<size_t>(rt.state) >= states.size()) return {};
  return states[static_cast<size_t>(rt.state)].name;
}

// Whole passes plus the fraction of the current one: two finished passes and 0.5 seconds into a
// two-second clip give 2.25. A clip without length reports 1, as ended.
float AnimationController::normalizedTime() const {
  const Runtime& rt = Built();
  if (rt.state < 0) return 0;
  const double length = rt.LengthOf(*this, rt.state);
  return static_cast<float>(rt.passes + (length > 0 ? rt.time / length : 1.0));
}

void AnimationController::Advance(float dt) {
  // An event handler may destroy this controller, so the flag is cleared only if the reference
  // still finds it.
  Ref<AnimationController> self(this);
  advancing_ = true;
  Built().Advance(*this, dt);
  if (self) advancing_ = false;
}

void AnimationController::OnEnable() {
  if (AnimationSystem* s = SystemOf(*this)) s->Add(*this);
}

void AnimationController::OnDisable() {
  if (AnimationSystem* s = SystemOf(*this)) s->Remove(*this);
}

}  // namespace hd
