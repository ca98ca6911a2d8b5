/*
 * Turns the world's safe area into anchor fractions once, at Start, and sets them on every listed
 * rectangle that still exists.
 */
#include "util/SafeAreaManager.h"

#include "core/RectTransform.h"
#include "core/TypeRegistry.h"
#include "core/UiCanvas.h"
#include "core/World.h"

namespace hd {

HD_COMPONENT(SafeAreaManager, Behaviour) {
  type.Field("canvas", &SafeAreaManager::canvas).Field("safeAreaTransforms", &SafeAreaManager::safeAreaTransforms);
}

void SafeAreaManager::Start() {
  const ScreenRect area = world().safeArea;
  const UiCanvas* reference = canvas.Get();
  // Without a canvas the screen size is the divisor.
  const Vec2 pixels = reference ? reference->PixelSize() : world().screenSize;
  // A canvas of no size has no fractions to give: the rectangles keep theirs.
  if (!(pixels.x > 0) || !(pixels.y > 0)) return;
  // An area at (0, 100) sized 1000 by 1800 on 1000 by 2000 pixels gives anchors (0, 0.05) and (1,
  // 0.95).
  const Vec2 min{area.x / pixels.x, area.y / pixels.y};
  const Vec2 max{(area.x + area.width) / pixels.x, (area.y + area.height) / pixels.y};
  for (const Ref<RectTransform>& ref : safeAreaTransforms)
    if (RectTransform* rect = ref.Get()) rect->SetAnchors(min, max);
}

}  // namespace hd
