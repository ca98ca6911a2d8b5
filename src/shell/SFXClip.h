#pragma once
#include <string>
#include <vector>

#include "core/Vec2.h"

namespace hd {

// One sound effect as a behaviour holds it in scene data: interchangeable
// clips and ranges of volume and pitch, so repeated effects vary.
struct SFXClip {
  std::vector<std::string> clips;  // clip names; one is picked at random each time
  Vec2 volume{1, 1};               // lowest, highest; 0..1
  Vec2 pitch{1, 1};                // lowest, highest pitch factor
  std::string audioMixer;          // output group; "" is the default output
};

}  // namespace hd
