#include "core/UiCanvas.h"

#include <cmath>

#include "core/SceneObject.h"
#include "core/TypeRegistry.h"
#include "platform/ui/UiSystem.h"

namespace hd {

HD_ENUM(UiRenderMode, {"ScreenOverlay", 0}, {"WorldSpace", 1});
HD_ENUM(UiScaleMode, {"ConstantPixelSize", 0}, {"ScaleWithScreenSize", 1});

float UiCanvas::ScaleFactor() const {
  if (renderMode == UiRenderMode::WorldSpace) return 1;
  const ScaleInputs now{renderMode, scaleMode, PixelSize(), referenceResolution, matchWidthOrHeight,
                        constantScaleFactor};
  // A field that is not a number never compares equal: worked out every time, as it should be.
  if (scale_ > 0 && now == scaleFor_) return scale_;
  scaleFor_ = now;
  scale_ = ComputeScaleFactor(now.screen);
  return scale_;
}

float UiCanvas::ComputeScaleFactor(Vec2 screen) const {
  float s = constantScaleFactor;
  if (scaleMode == UiScaleMode::ScaleWithScreenSize) {
    if (referenceResolution.x > 0 && referenceResolution.y > 0 && screen.x > 0 && screen.y > 0) {
      // Blend the two ratios in log space, so that matching halfway between a
      // screen twice as wide and one half as tall gives 1, not 1.25.
      const float w = std::log2(screen.x / referenceResolution.x);
      const float h = std::log2(screen.y / referenceResolution.y);
      s = std::exp2(Mathf::LerpUnclamped(w, h, Mathf::Clamp01(matchWidthOrHeight)));
    } else {
      s = 1;
    }
  }
  // A scale of 0 or less (or not a number) would put everything in one point.
  return s > 0 && std::isfinite(s) ? s : 1.0f;
}

Vec2 UiCanvas::PixelSize() const { return world().screenSize; }

ScreenRect UiCanvas::PixelRect() const {
  const Vec2 px = PixelSize();
  return {0, 0, px.x, px.y};
}

Vec2 UiCanvas::Size() const { return PixelSize() / ScaleFactor(); }

UiFrame UiCanvas::RootFrame() const {
  if (renderMode == UiRenderMode::WorldSpace) {
    UiFrame f;
    const RectTransform* rt = GetComponent<RectTransform>();
    const Vec2 size = rt ? Vec2::Max(rt->sizeDelta, Vec2::Zero()) : referenceResolution;
    const Vec2 pivot = rt ? rt->pivot : Vec2{0.5f, 0.5f};
    f.rect = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
    return f;
  }
  const Vec2 px = PixelSize();
  const float s = ScaleFactor();
  UiFrame f;
  f.origin = px * 0.5f;
  f.scale = {s, s};
  f.rect = {-px.x * 0.5f / s, -px.y * 0.5f / s, px.x / s, px.y / s};
  f.onScreen = true;
  return f;
}

void UiCanvas::SyncTransform() {
  SceneObject* o = object();
  if (!o || renderMode == UiRenderMode::WorldSpace) return;
  const Vec2 centre = PixelSize() * 0.5f;
  const float s = ScaleFactor();
  // Unchanged, the object is left untouched: its world pose stays cached.
  const Vec3 at{centre.x, centre.y, 0};
  if (!(o->position() == at)) o->SetPosition(at);
  if (!(o->localScale() == Vec3{s, s, s})) o->SetLocalScale({s, s, s});
}

void UiCanvas::OnEnable() {
  if (UiSystem* ui = world().Get<UiSystem>()) ui->Register(*this);
  SyncTransform();
}

void UiCanvas::OnDisable() {
  if (UiSystem* ui = world().Get<UiSystem>()) ui->Unregister(*this);
}

HD_COMPONENT(UiCanvas, Component) {
  type.Field("renderMode", &UiCanvas::renderMode)
      .Field("scaleMode", &UiCanvas::scaleMode)
      .Field("referenceResolution", &UiCanvas::referenceResolution)
      .Field("matchWidthOrHeight", &UiCanvas::matchWidthOrHeight)
      .Field("constantScaleFactor", &UiCanvas::constantScaleFactor)
      .Field("sortingOrder", &UiCanvas::sortingOrder);
}

}  // namespace hd
