#include "rewards/SwitchedOffCopy.h"

#include <memory>

#include "core/SceneObject.h"
#include "core/World.h"

namespace hd {

SceneObject* MakeSwitchedOffCopy(World& world, const SceneObject& original, SceneObject* parent) {
  std::unique_ptr<SceneObject> copy = world.Clone(original);
  copy->SetActive(false);  // off before it joins the scene: no hooks run
  SceneObject* raw = copy.get();
  if (parent) {
    parent->AttachChild(std::move(copy));
  } else {
    world.AddToScene(std::move(copy));
  }
  return raw;
}

}  // namespace hd
