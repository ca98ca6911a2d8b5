#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/AnimationController.h"
#include "core/Ref.h"
#include "core/SceneObject.h"

namespace hd {

// A controller's graph resolved to indices, and where its playback stands.
struct AnimationController::Runtime {
  struct Link {
    int from = -1;  // -1: from any other state
    int to = 0;
    int param = -1;  // -1: no condition
    bool value = true;
    bool hasExitTime = false;
    float exitTime = 1;
  };
  struct TimedEvent {
    double time;  // clamped into the clip
    int index;    // into the clip's events
  };
  struct Clip {
    std::vector<TimedEvent> events;         // by time
    std::vector<Ref<SceneObject>> targets;  // one per track, found when the clip is entered
  };

  std::vector<int> stateClip;  // per state: its clip, -1 for none
  std::vector<Link> links;
  std::vector<char> values;    // per parameter
  std::vector<Clip> clipInfo;  // per clip
  std::vector<std::string> warned;

  int state = -1;
  double time = 0;  // seconds into the current pass
  int passes = 0;
  uint32_t serial = 0;  // moves on at every state change, so a frame can tell an event handler switched

  void Build(AnimationController& c);
  void Enter(AnimationController& c, int newState, double atTime);
  void Advance(AnimationController& c, double seconds);
  void ApplyPose(AnimationController& c) const;

  int FindState(const AnimationController& c, std::string_view name) const;
  int FindParam(const AnimationController& c, std::string_view name) const;
  const AnimationClipData* ClipOf(const AnimationController& c, int s) const;
  double LengthOf(const AnimationController& c, int s) const;
  bool LoopOf(const AnimationController& c, int s) const;
  bool Holds(const Link& l) const { return l.param < 0 || (values[static_cast<size_t>(l.param)] != 0) == l.value; }
  bool Leaves(const Link& l) const { return l.from == state || (l.from < 0 && l.to != state); }

  // One log line per distinct fault and controller.
  void Warn(const AnimationController& c, const std::string& key, const std::string& message);
};

}  // namespace hd
