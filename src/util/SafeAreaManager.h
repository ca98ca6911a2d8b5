#pragma once
#include <vector>

#include "core/Component.h"
#include "core/Ref.h"

namespace hd {

class RectTransform;
class UiCanvas;

// Fits interface rectangles to the screen's safe area (the part no notch or
// rounded corner covers) once, when its scene starts: each rectangle's
// anchors become the safe area as fractions of the canvas. The rectangles
// should be full-size holders (no size of their own) whose children are laid
// out inside them.
class SafeAreaManager : public Behaviour {
 public:
  Ref<UiCanvas> canvas;  // its pixel size is the reference; none: the screen
  std::vector<Ref<RectTransform>> safeAreaTransforms;

  void Start() override;
};

}  // namespace hd
