/*
 * Computes the pause panel and its buttons from the window size, and tests presses against those
 * same rectangles.
 */
#include "platform/render/PauseLayout.h"

#include <cmath>

#include "core/RectTransform.h"

namespace hd {

PauseLayout LayOutPause(int width, int height) {
  PauseLayout l;
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  // The geometric mean of both ratios: 1080 x 1920 and 1920 x 1080 both give 1. An empty window
  // falls back to 1.
  l.scale = w > 0 && h > 0 ? std::sqrt((w / 1080.0f) * (h / 1920.0f)) : 1.0f;
  const float k = l.scale;
  const float pw = 640 * k, ph = 600 * k;
  l.panel = {(w - pw) * 0.5f, (h - ph) * 0.5f, pw, ph};
  const float top = l.panel.y + ph;
  l.title = {l.panel.x, top - 150 * k, pw, 110 * k};
  l.hint = {l.panel.x, top - 210 * k, pw, 50 * k};
  const float bw = 440 * k, bh = 120 * k, bx = (w - bw) * 0.5f;
  // In reference units above the panel's bottom, Quit spans 50 to 170 and Resume 200 to 320.
  l.resume = {bx, l.panel.y + 200 * k, bw, bh};
  l.quit = {bx, l.panel.y + 50 * k, bw, bh};
  return l;
}

PauseLayout::Hit PauseLayout::At(Vec2 pixel) const {
  if (RectContains(resume, pixel)) return Hit::Resume;
  if (RectContains(quit, pixel)) return Hit::Quit;
  return Hit::None;
}

}  // namespace hd
