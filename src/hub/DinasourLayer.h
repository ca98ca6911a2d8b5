#pragma once
#include <vector>

#include "core/Ref.h"
#include "core/SceneObject.h"

namespace hd {

// The skeleton parts one bone rebuilds, in the order in which they grow.
struct DinasourLayer {
  std::vector<Ref<SceneObject>> parts;
};

}  // namespace hd
