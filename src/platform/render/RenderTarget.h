#pragma once
#include <cstdint>
#include <vector>

#include "platform/render/Gl.h"

namespace hd {

// Where a frame is drawn: framebuffer objects, so the window and a headless
// screenshot read the same pixels. The scene goes into the scene buffer
// (multisampled if asked); with edge smoothing on instead, a full-screen pass
// copies it into the output buffer, which shares the scene's depth so that
// world-space UI still hides behind the scene. The UI then goes on top of
// the output, and the output is what is shown and saved.
class RenderTarget {
 public:
  // Re-creates the buffers when the size or the smoothing changes.
  bool Resize(int width, int height, int samples, bool smoothEdges);
  int width() const { return width_; }
  int height() const { return height_; }
  bool smoothEdges() const { return smooth_; }

  void BindScene() const;
  // The scene's colour as a texture (for the smoothing pass).
  GLuint sceneTexture() const { return sceneColor_.id(); }
  void BindOutput() const;
  // Makes the output hold the frame (resolves multisampling).
  void Resolve() const;
  // Copies the output to the window's framebuffer.
  void BlitToScreen(int screenWidth, int screenHeight) const;
  // RGBA rows, top row first (as image files store them).
  std::vector<uint8_t> ReadPixels() const;

 private:
  GLuint OutputFramebuffer() const;

  GlFramebuffer sceneFbo_, resolveFbo_, outputFbo_;
  GlRenderbuffer colorMs_, depth_;
  GlTexture sceneColor_, outputColor_;
  int width_ = 0, height_ = 0, samples_ = 0;
  bool smooth_ = false;
};

}  // namespace hd
