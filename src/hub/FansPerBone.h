#pragma once
#include <vector>

#include "core/Ref.h"
#include "core/SceneObject.h"

namespace hd {

// The fan figures that come to the museum when one bone is placed.
struct FansPerBone {
  std::vector<Ref<SceneObject>> fans;
};

}  // namespace hd
