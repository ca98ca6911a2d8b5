#pragma once
#include <cstdint>

#include "core/Ref.h"
#include "core/SceneObject.h"

namespace hd {

// One kind of pooled object: copies are found by the template's tag.
struct ObjectPoolItem {
  Ref<SceneObject> objectToPool;
  int32_t amountToPool = 0;  // copies made when the pool's scene starts
  bool shouldExpand = false;  // may make one more when every copy is in use
};

}  // namespace hd
