#include "platform/ui/UiSystem.h"

#include <cmath>

#include "core/RectTransform.h"
#include "core/SceneObject.h"
#include "core/TypeRegistry.h"
#include "core/UiGraphic.h"
#include "core/UiRaycast.h"

namespace hd {
namespace {

// The nearest switched-on button at or above the graphic under a point.
UiButton* ButtonAt(World& world, Vec2 screenPoint) {
  UiGraphic* g = UiRaycast(world, screenPoint);
  for (SceneObject* o = g ? g->object() : nullptr; o; o = o->parent())
    for (UiButton* b : o->GetComponents<UiButton>())
      if (b->isActiveAndEnabled()) return b;
  return nullptr;
}

}  // namespace

template <class T>
void UiSystem::SwapRemove(std::vector<Ref<T>>& list, T& item) {
  const int i = item.registryIndex_;
  if (i < 0 || static_cast<size_t>(i) >= list.size()) return;
  list[static_cast<size_t>(i)] = list.back();
  if (T* moved = list[static_cast<size_t>(i)].Get()) moved->registryIndex_ = i;
  list.pop_back();
  item.registryIndex_ = -1;
}

UiSystem::UiSystem()
    : rectType_(TypeRegistry::Get().Find(typeid(RectTransform))),
      canvasType_(TypeRegistry::Get().Find(typeid(UiCanvas))) {
  rects_.reserve(256);
  canvases_.reserve(8);
  animating_.reserve(16);
  pulses_.reserve(16);
}

// ---------------------------------------------------------------- registry

void UiSystem::Register(RectTransform& rect) {
  if (rect.registryIndex_ >= 0) return;
  rect.registryIndex_ = static_cast<int>(rects_.size());
  rects_.emplace_back(&rect);
}

void UiSystem::Unregister(RectTransform& rect) { SwapRemove(rects_, rect); }

void UiSystem::Register(UiCanvas& canvas) {
  if (canvas.registryIndex_ >= 0) return;
  canvas.registryIndex_ = static_cast<int>(canvases_.size());
  canvases_.emplace_back(&canvas);
}

void UiSystem::Unregister(UiCanvas& canvas) { SwapRemove(canvases_, canvas); }

void UiSystem::Rescan(World& world) {
  for (UiCanvas* c : world.FindAll<UiCanvas>())
    if (c->isActiveAndEnabled()) Register(*c);
  for (RectTransform* r : world.FindAll<RectTransform>())
    if (r->isActiveAndEnabled()) Register(*r);
}

// ---------------------------------------------------------------- the frame

void UiSystem::Animate(World& world, float) {
  // UI moves on the unscaled clock: a menu opened at time scale 0 still opens.
  const float dt = world.unscaledDeltaTime();
  AdvancePanels(dt);
  AdvancePulses(dt);
  for (size_t i = 0; i < canvases_.size(); ++i)
    if (UiCanvas* c = canvases_[i].Get()) c->SyncTransform();
  // Down from each canvas, each parent's frame worked out once; what the
  // walk does not reach (under a switched-off canvas, or none) is placed on
  // its own, as before.
  ++layoutPass_;
  for (size_t i = 0; i < canvases_.size(); ++i)
    if (UiCanvas* c = canvases_[i].Get()) LayOutBelow(*c->object(), c->RootFrame());
  for (size_t i = 0; i < rects_.size(); ++i)
    if (RectTransform* r = rects_[i].Get(); r && r->laidOut_ != layoutPass_) r->Sync();
}

void UiSystem::LayOutBelow(SceneObject& o, const UiFrame& frame) {
  // By index: a move's hooks could change the list.
  const std::vector<SceneObject*>& children = o.children();
  for (size_t i = 0; i < children.size(); ++i) {
    SceneObject& child = *children[i];
    if (!child.activeInHierarchy()) continue;
    // The components' registered types, not a cast per component: the walk
    // meets every UI object every frame.
    RectTransform* rect = nullptr;
    bool canvas = false;
    for (const auto& c : child.components()) {
      const ComponentType* type = c->type();
      if (type == rectType_ && !rect) rect = static_cast<RectTransform*>(c.get());
      canvas = canvas || type == canvasType_;
    }
    // A canvas below another is a root of its own, laid out in its own turn.
    if (canvas) continue;
    UiFrame childFrame;
    if (rect) {
      // A switched-off rectangle is not placed, but its children still anchor to it.
      if (rect->registryIndex_ >= 0) {
        rect->SyncIn(frame.rect);
        rect->laidOut_ = layoutPass_;
      }
      childFrame = rect->FrameIn(frame);
    } else {
      // A plain object is a point: its children anchor to it (as RectTransform::ChildFrame).
      const Vec3& p = child.localPosition();
      const Vec3& sc = child.localScale();
      childFrame.origin = frame.ToScreen({p.x, p.y});
      childFrame.scale = {frame.scale.x * sc.x, frame.scale.y * sc.y};
      childFrame.onScreen = frame.onScreen;
    }
    LayOutBelow(child, childFrame);
  }
}

void UiSystem::AdvancePanels(float dt) {
  // By index, with removal by swap: settling a panel runs hooks that may start others.
  for (size_t i = 0; i < animating_.size();) {
    UiPanel* p = animating_[i].Get();
    if (p && !p->Advance(dt)) {
      ++i;
      continue;
    }
    if (p) p->listed_ = false;
    animating_[i] = animating_.back();
    animating_.pop_back();
  }
}

void UiSystem::AdvancePulses(float dt) {
  for (size_t i = 0; i < pulses_.size();) {
    PulseState& s = pulses_[i];
    SceneObject* o = s.target.Get();
    if (o) {
      s.elapsed += dt;
      if (s.elapsed < s.duration) {
        const float k = 1 + (s.pulseScale - 1) * std::sin(Mathf::PI * s.elapsed / s.duration);
        o->SetLocalScale(s.restScale * k);
        ++i;
        continue;
      }
      o->SetLocalScale(s.restScale);
    }
    pulses_[i] = pulses_.back();
    pulses_.pop_back();
  }
}

void UiSystem::StartAnimating(UiPanel& panel) {
  if (panel.listed_) return;
  panel.listed_ = true;
  animating_.emplace_back(&panel);
}

void UiSystem::Pulse(SceneObject& target, float pulseScale, float duration) {
  for (PulseState& s : pulses_) {
    if (s.target.Get() != &target) continue;
    // Again while running: start over from the resting scale, not the swollen one.
    target.SetLocalScale(s.restScale);
    s.pulseScale = pulseScale;
    s.duration = duration;
    s.elapsed = 0;
    return;
  }
  if (!(duration > 0)) return;
  pulses_.push_back({&target, target.localScale(), pulseScale, duration, 0});
}

bool UiSystem::IsPulsing(const SceneObject& target) const {
  for (const PulseState& s : pulses_)
    if (s.target.Get() == &target) return true;
  return false;
}

// ---------------------------------------------------------------- pointer

void UiSystem::OnPointerFrame(World& world, const Input& input) {
  if (input.PointerDown()) {
    if (UiButton* old = pressed_.Get()) old->pressed_ = false;
    pressed_.Reset();
    UiButton* b = ButtonAt(world, input.PointerPosition());
    // A button that is not interactable takes the press and does nothing with it.
    if (b && b->IsInteractable()) {
      pressed_ = b;
      b->pressed_ = true;
    }
  }
  if (input.PointerUp()) {
    UiButton* p = pressed_.Get();
    pressed_.Reset();
    if (!p) return;
    p->pressed_ = false;
    // A click is a press and a release over the same button.
    if (ButtonAt(world, input.PointerPosition()) == p && p->IsInteractable()) p->OnClick.Raise();
  }
}

UiSystem* InstallUi(World& world) {
  if (UiSystem* existing = world.Get<UiSystem>()) return existing;
  auto ui = std::make_shared<UiSystem>();
  world.Set<UiSystem>(ui);
  world.Set<PointerSink>(std::static_pointer_cast<PointerSink>(ui));
  world.AddSystem(ui.get());
  ui->Rescan(world);
  return ui.get();
}

}  // namespace hd
