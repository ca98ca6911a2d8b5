/*
 * Fixes the order of the passes in a picture, each drawing over what the earlier ones left.
 */
#include "platform/render/GameRenderer.h"

#include "core/World.h"
#include "platform/render/PauseLayout.h"
#include "platform/render/RenderTarget.h"

namespace hd {

bool GameRenderer::Init(const std::string& contentDir, const std::string& generatedDir, std::string& error) {
  // The scene comes first because the UI borrows its textures; the first failure stops the chain
  // with its error.
  return scene_.Init(contentDir, generatedDir, error) && ui_.Init(scene_.textures(), error) && smoothing_.Init(error);
}

void GameRenderer::Draw(World& world, RenderTarget& target, int screenWidth, int screenHeight, RenderStats& stats) {
  target.BindScene();
  scene_.Draw(world, target, stats);
  if (target.smoothEdges()) smoothing_.Draw(target, stats);
  // Needed even though smoothing binds the output itself, as that pass may be skipped.
  target.BindOutput();
  ui_.Draw(world, scene_.lastView(), screenWidth, screenHeight, stats);
  if (world.paused())
    ui_.DrawPauseScreen(LayOutPause(screenWidth, screenHeight), screenWidth, screenHeight, stats);
  target.Resolve();
}

}  // namespace hd
