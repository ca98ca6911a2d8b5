#pragma once
#include <climits>
#include <vector>

#include "core/RectTransform.h"
#include "core/SceneObject.h"
#include "core/UiCanvas.h"
#include "core/UiGraphic.h"
#include "core/UiPanel.h"
#include "platform/ui/UiSystem.h"

namespace hd {

// What a walk over the UI hands to its visitor for each graphic.
struct UiVisit {
  const UiCanvas& canvas;  // the root the graphic is drawn with
  UiGraphic& graphic;
  const UiFrame& frame;  // the graphic's object on screen
  float alpha;           // the fade of the panels above
  bool interactive;      // under no hidden or hiding panel
};

namespace detail {

template <class F>
void WalkUiObject(const UiCanvas& canvas, SceneObject& o, const UiFrame& frame, float alpha, bool interactive,
                  F& visit) {
  if (const UiPanel* panel = o.GetComponent<UiPanel>()) {
    alpha *= panel->Alpha();
    interactive = interactive && panel->Visible();
  }
  for (const auto& c : o.components())
    if (auto* g = dynamic_cast<UiGraphic*>(c.get()); g && g->isActiveAndEnabled())
      visit(UiVisit{canvas, *g, frame, alpha, interactive});
  for (SceneObject* child : o.children()) {
    // A canvas below another is a root of its own, visited in its own turn.
    if (!child->activeInHierarchy() || child->GetComponent<UiCanvas>()) continue;
    const UiFrame childFrame = RectTransform::ChildFrame(*child, frame);
    WalkUiObject(canvas, *child, childFrame, alpha, interactive, visit);
  }
}

template <class F>
void WalkCanvas(UiCanvas& canvas, F& visit) {
  if (!canvas.isActiveAndEnabled()) return;
  WalkUiObject(canvas, *canvas.object(), canvas.RootFrame(), 1.0f, true, visit);
}

}  // namespace detail

// Visits every live graphic in draw order: canvases by sortingOrder, within
// a canvas parents before children and earlier siblings first. The last
// graphic visited at a point is the one on top.
template <class F>
void ForEachUiGraphic(World& world, F&& visit) {
  auto byOrder = [&](auto&& canvasAt, size_t count) {
    // Few canvases: pass over them once per distinct order, lowest first,
    // rather than sort into a scratch list.
    long long last = LLONG_MIN;
    for (;;) {
      long long next = LLONG_MAX;
      for (size_t i = 0; i < count; ++i)
        if (UiCanvas* c = canvasAt(i); c && c->sortingOrder > last && c->sortingOrder < next) next = c->sortingOrder;
      if (next == LLONG_MAX) return;
      for (size_t i = 0; i < count; ++i)
        if (UiCanvas* c = canvasAt(i); c && c->sortingOrder == next) detail::WalkCanvas(*c, visit);
      last = next;
    }
  };
  if (UiSystem* ui = world.Get<UiSystem>()) {
    const auto& list = ui->canvases();
    byOrder([&](size_t i) { return list[i].Get(); }, list.size());
  } else {
    const std::vector<UiCanvas*> list = world.FindAll<UiCanvas>();
    byOrder([&](size_t i) { return list[i]; }, list.size());
  }
}

}  // namespace hd
