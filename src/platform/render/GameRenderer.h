#pragma once
#include <string>

#include "platform/render/EdgeSmoothing.h"
#include "platform/render/RenderStats.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/UiRenderer.h"

namespace hd {

class RenderTarget;
class World;

// One picture of the game, drawn alike by the window and the page: the
// scene into the target's scene buffer, the smoothing pass when the target
// has it on, the UI over the output, the paused screen while the game is
// paused, and the output resolved, ready to be shown or read. The UI and
// the paused screen are laid out on the screen's pixels and stretched over
// the target, which may be smaller (the browser's reduced picture).
class GameRenderer {
 public:
  bool Init(const std::string& contentDir, const std::string& generatedDir, std::string& error);
  void Draw(World& world, RenderTarget& target, int screenWidth, int screenHeight, RenderStats& stats);

 private:
  SceneRenderer scene_;
  UiRenderer ui_;
  EdgeSmoothing smoothing_;
};

}  // namespace hd
