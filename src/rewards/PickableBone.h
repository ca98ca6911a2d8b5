#pragma once
#include <vector>

#include "core/Ref.h"
#include "rewards/Pickable.h"

namespace hd {

class SceneObject;

// A dinosaur bone: picking it credits one "Bone" and sends a burst of bone
// collectables to the machine (a picture only).
class PickableBone : public Pickable {
 public:
  // The alternative bone models; one of them, drawn at random each time the
  // pickable is switched on, is shown. With none listed nothing is shown.
  std::vector<Ref<SceneObject>> bones;

  void Pick() override;

  void OnEnable() override;
};

}  // namespace hd
