#pragma once
#include <string>
#include <vector>

#include "core/Component.h"
#include "core/Ref.h"
#include "core/TimedSequence.h"

namespace hd {

class MeshRenderer;

// Swaps a group of meshes between a normal and a faded material at once,
// e.g. a prop the machine drives behind (a trigger volume binds
// FadeObjects(true) on entering and FadeObjects(false) on leaving).
// Materials are named as in the world's MaterialLibrary.
class FadebleObject : public Behaviour {
 public:
  std::vector<Ref<MeshRenderer>> meshRenderers;
  std::string normalMaterial;
  std::string fadedMaterial;
  bool isFaded = false;
  SequenceHandle fadingObjectsEnumerator;  // kept for a gradual fade; the swap is immediate

  void FadeObjects(bool value);
};

}  // namespace hd
