// A world with input and UI installed and one canvas, for building small
// screens in code.
#pragma once
#include <string>

#include "core/RectTransform.h"
#include "core/SceneObject.h"
#include "core/UiCanvas.h"
#include "core/World.h"
#include "platform/input/InstallInput.h"
#include "platform/ui/UiSystem.h"

namespace hd {

// The defaults give a 100 x 100 rectangle centred on its parent.
struct RectLayout {
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition;
  // Goes into sizeDelta, so on a stretched axis it adds to the anchor span: anchors 0 to 1 across
  // a 1080-wide parent with -40 here give 1040.
  Vec2 size{100, 100};
};

class UiTestScene {
 public:
  static constexpr float kFrame = 1.0f / 60.0f;

  explicit UiTestScene(Vec2 screen = {1080, 1920}) {
    world.SetScreenSize(screen);
    input = InstallInput(world);
    InstallUi(world);
    canvas = AddCanvas("Canvas", 0);
  }

  UiCanvas* AddCanvas(std::string name, int sortingOrder) {
    UiCanvas* c = world.CreateObject(std::move(name))->AddComponent<UiCanvas>();
    c->referenceResolution = {1080, 1920};
    // At 0 the scale follows the width alone: a 540-wide screen gives 0.5, whatever its height.
    c->matchWidthOrHeight = 0;
    c->sortingOrder = sortingOrder;
    return c;
  }

  RectTransform* AddRect(std::string name, SceneObject* parent, const RectLayout& layout = {}) {
    // A null parent means the first canvas; to build on another one, pass that canvas's object.
    SceneObject* o = world.CreateObject(std::move(name), parent ? parent : canvas->object());
    RectTransform* rt = o->AddComponent<RectTransform>();
    rt->SetAnchors(layout.anchorMin, layout.anchorMax);
    rt->pivot = layout.pivot;
    rt->anchoredPosition = layout.anchoredPosition;
    rt->sizeDelta = layout.size;
    return rt;
  }
  // A rectangle placed by its lower-left corner in canvas units.
  RectTransform* AddBox(std::string name, SceneObject* parent, Vec2 lowerLeft, Vec2 size) {
    // With anchors and pivot all at zero, the anchored position is the lower-left corner, measured
    // from the parent's own.
    return AddRect(std::move(name), parent, {{0, 0}, {0, 0}, {0, 0}, lowerLeft, size});
  }

  void Frame() { world.Tick(kFrame); }
  // Zero or a negative count runs no frame.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  // Press and release at a point, one frame each.
  void Tap(Vec2 at) {
    input->FeedPointerDown(at);
    Frame();
    input->FeedPointerUp();
    Frame();
  }

  World world;
  Input* input = nullptr;
  UiCanvas* canvas = nullptr;
};

// The tolerance is absolute, inclusive and applied to each field separately, so a far edge (x +
// width) may differ by twice as much. A NaN field never matches.
inline bool SameRect(const ScreenRect& a, const ScreenRect& b, float tolerance = 1e-3f) {
  return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance &&
         std::fabs(a.width - b.width) <= tolerance && std::fabs(a.height - b.height) <= tolerance;
}

inline std::string ToString(const ScreenRect& r) {
  return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.width) + " x " +
         std::to_string(r.height) + ")";
}

}  // namespace hd
