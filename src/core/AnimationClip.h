#pragma once
#include <string>
#include <vector>

#include "core/Vec3.h"

namespace hd {

// Scene-data records of an animation clip: what it keys and which methods
// it calls. Held by value in the controller that plays them.

enum class AnimatedProperty { LocalPosition = 0, LocalRotation = 1, LocalScale = 2 };

// One key: a value at a time in seconds. Rotations are Euler degrees and are
// blended angle by angle, so keys of 0 and 360 make a full turn.
struct AnimationKeyframe {
  float time = 0;
  Vec3 value;
};

// The keys of one property of one object below the controller ("Hammer",
// "Arm/Hammer"; "" is the controller's own object), in time order.
struct AnimationTrack {
  std::string path;
  AnimatedProperty property = AnimatedProperty::LocalRotation;
  std::vector<AnimationKeyframe> keys;
};

// A call at a time of the clip, once per pass: the method of that name on the
// first live component of the controller's object, or else of the nearest
// object above it, that has one. A method taking an argument gets the
// parameter of its kind (a bool gets intParameter != 0).
struct AnimationEvent {
  float time = 0;
  std::string method;
  int intParameter = 0;
  float floatParameter = 0;
  std::string stringParameter;
};

struct AnimationClipData {
  std::string name;
  float length = 1;  // seconds of one pass
  bool loop = true;  // else it holds its last pose
  std::vector<AnimationTrack> tracks;
  std::vector<AnimationEvent> events;
};

}  // namespace hd
