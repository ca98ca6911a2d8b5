#include "core/RectTransform.h"

#include "core/SceneObject.h"
#include "core/TypeRegistry.h"
#include "core/UiCanvas.h"
#include "platform/ui/UiSystem.h"

namespace hd {

ScreenRect UiFrame::ScreenRectangle() const {
  // A negative scale mirrors the rectangle; the screen rectangle is the same area.
  float x0 = origin.x + scale.x * rect.x, x1 = origin.x + scale.x * (rect.x + rect.width);
  float y0 = origin.y + scale.y * rect.y, y1 = origin.y + scale.y * (rect.y + rect.height);
  if (x1 < x0) std::swap(x0, x1);
  if (y1 < y0) std::swap(y0, y1);
  return {x0, y0, x1 - x0, y1 - y0};
}

bool UiFrame::ToLocal(Vec2 screen, Vec2& local) const {
  if (scale.x == 0 || scale.y == 0) return false;
  local = {(screen.x - origin.x) / scale.x, (screen.y - origin.y) / scale.y};
  return true;
}

Vec2 RectTransform::AnchorReference(const Rect& parentRect) const {
  const Vec2 lo = parentRect.min() + Vec2::Scale(anchorMin, parentRect.size());
  const Vec2 hi = parentRect.min() + Vec2::Scale(anchorMax, parentRect.size());
  return lo + Vec2::Scale(hi - lo, pivot);
}

Vec2 RectTransform::ResolvedAnchoredPosition(const Rect& parentRect) const {
  // anchoredPosition set since the last sync wins; otherwise a move of the
  // object since then is taken as the new place.
  if (!synced_ || !(anchoredPosition == syncedAnchored_)) return anchoredPosition;
  const Vec3& p = object()->localPosition();
  const Vec2 local{p.x, p.y};
  if (local == syncedLocal_) return anchoredPosition;
  return local - AnchorReference(parentRect);
}

UiFrame RectTransform::FrameIn(const UiFrame& parent) const {
  const Rect& pr = parent.rect;
  const Vec2 lo = pr.min() + Vec2::Scale(anchorMin, pr.size());
  const Vec2 hi = pr.min() + Vec2::Scale(anchorMax, pr.size());
  // A span smaller than a negative sizeDelta leaves an empty rectangle, not a turned-out one.
  const Vec2 size = Vec2::Max(hi - lo + sizeDelta, Vec2::Zero());
  const Vec2 local = lo + Vec2::Scale(hi - lo, pivot) + ResolvedAnchoredPosition(pr);
  const Vec3& s = object()->localScale();
  UiFrame f;
  f.origin = parent.ToScreen(local);
  f.scale = {parent.scale.x * s.x, parent.scale.y * s.y};
  f.rect = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
  f.onScreen = parent.onScreen;
  return f;
}

UiFrame RectTransform::ChildFrame(const SceneObject& child, const UiFrame& parent) {
  if (const UiCanvas* canvas = child.GetComponent<UiCanvas>()) return canvas->RootFrame();
  if (const RectTransform* rt = child.GetComponent<RectTransform>()) return rt->FrameIn(parent);
  // A plain object is a point: its children anchor to it.
  const Vec3& p = child.localPosition();
  const Vec3& s = child.localScale();
  UiFrame f;
  f.origin = parent.ToScreen({p.x, p.y});
  f.scale = {parent.scale.x * s.x, parent.scale.y * s.y};
  f.onScreen = parent.onScreen;
  return f;
}

UiFrame RectTransform::FrameOf(const SceneObject& object) {
  if (const UiCanvas* canvas = object.GetComponent<UiCanvas>()) return canvas->RootFrame();
  const SceneObject* parent = object.parent();
  return ChildFrame(object, parent ? FrameOf(*parent) : UiFrame{});
}

UiFrame RectTransform::Frame() const { return FrameOf(*object()); }

ScreenRect RectTransform::GetScreenRect() const { return Frame().ScreenRectangle(); }

Vec2 RectTransform::ScreenPosition() const { return Frame().origin; }

bool RectTransform::AnchoredPositionAt(Vec2 screen, Vec2& out) const {
  const SceneObject* parent = object()->parent();
  if (!parent) return false;
  const UiFrame pf = FrameOf(*parent);
  Vec2 local;
  if (!pf.onScreen || !pf.ToLocal(screen, local)) return false;
  out = local - AnchorReference(pf.rect);
  return true;
}

void RectTransform::Sync() {
  SceneObject* o = object();
  if (!o || o->GetComponent<UiCanvas>()) return;  // a canvas places itself
  const SceneObject* parent = o->parent();
  // Under no canvas there is no layout to follow: the object stays where it is put.
  if (!parent || !parent->GetComponentInParent<UiCanvas>()) return;
  SyncIn(FrameOf(*parent).rect);
}

void RectTransform::SyncIn(const Rect& parentRect) {
  SceneObject* o = object();
  anchoredPosition = ResolvedAnchoredPosition(parentRect);
  const Vec2 local = AnchorReference(parentRect) + anchoredPosition;
  const Vec3& now = o->localPosition();
  // Unchanged, the object is left untouched: its world pose stays cached.
  if (!(now.x == local.x && now.y == local.y)) o->SetLocalPosition({local.x, local.y, now.z});
  syncedLocal_ = local;
  syncedAnchored_ = anchoredPosition;
  synced_ = true;
}

void RectTransform::Awake() { Sync(); }

void RectTransform::OnEnable() {
  if (UiSystem* ui = world().Get<UiSystem>()) ui->Register(*this);
}

void RectTransform::OnDisable() {
  if (UiSystem* ui = world().Get<UiSystem>()) ui->Unregister(*this);
}

HD_COMPONENT(RectTransform, Component) {
  type.Field("anchorMin", &RectTransform::anchorMin)
      .Field("anchorMax", &RectTransform::anchorMax)
      .Field("anchoredPosition", &RectTransform::anchoredPosition)
      .Field("sizeDelta", &RectTransform::sizeDelta)
      .Field("pivot", &RectTransform::pivot);
}

}  // namespace hd
