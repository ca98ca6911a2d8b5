#pragma once
#include <vector>

#include "core/Input.h"
#include "core/Ref.h"
#include "core/RectTransform.h"
#include "core/UiButton.h"
#include "core/UiCanvas.h"
#include "core/UiPanel.h"
#include "core/Vec3.h"
#include "core/World.h"

namespace hd {

// The UI's part in the frame. After input is latched it presses and clicks
// buttons; in the Animate step it moves panel animations and pulses on by
// the unscaled frame time, then keeps every UI object's local position in
// step with its layout, in one walk down from each canvas that carries each
// parent's frame to its children. It keeps the live canvases and rectangles
// in lists so the frame visits no idle part of the scene.
class UiSystem final : public WorldSystem, public PointerSink {
 public:
  UiSystem();

  void Animate(World& world, float dt) override;
  void OnPointerFrame(World& world, const Input& input) override;

  // Lists what is already live (for a world that had UI before the system).
  void Rescan(World& world);

  void Register(RectTransform& rect);
  void Unregister(RectTransform& rect);
  void Register(UiCanvas& canvas);
  void Unregister(UiCanvas& canvas);
  const std::vector<Ref<UiCanvas>>& canvases() const { return canvases_; }

  void StartAnimating(UiPanel& panel);
  void Pulse(SceneObject& target, float pulseScale, float duration);
  bool IsPulsing(const SceneObject& target) const;

 private:
  struct PulseState {
    Ref<SceneObject> target;
    Vec3 restScale;
    float pulseScale = 1;
    float duration = 0;
    float elapsed = 0;
  };
  template <class T>
  static void SwapRemove(std::vector<Ref<T>>& list, T& item);
  void AdvancePanels(float dt);
  void AdvancePulses(float dt);
  void LayOutBelow(SceneObject& o, const UiFrame& frame);
  const ComponentType* rectType_ = nullptr;
  const ComponentType* canvasType_ = nullptr;
  unsigned layoutPass_ = 0;

  std::vector<Ref<RectTransform>> rects_;
  std::vector<Ref<UiCanvas>> canvases_;
  std::vector<Ref<UiPanel>> animating_;
  std::vector<PulseState> pulses_;
  Ref<UiButton> pressed_;
};

// Sets up the UI for a world (once; later calls return the same system).
UiSystem* InstallUi(World& world);

}  // namespace hd
