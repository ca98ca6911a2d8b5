/*
 * Owns the framebuffers a frame passes through and picks which one each step draws to or reads
 * from. Resize comes first, as the other methods use its buffers and size. Drawing then goes
 * through BindScene and BindOutput, and with multisampling Resolve must run before BlitToScreen or
 * ReadPixels, which read the resolved copy. Smoothing and multisampling are never on together, so
 * there is at most one extra framebuffer beside the scene's.
 */
#include "platform/render/RenderTarget.h"

#include <cstring>

namespace hd {
namespace {

GlFramebuffer NewFramebuffer() {
  GLuint id = 0;
  glGenFramebuffers(1, &id);
  return GlFramebuffer(id);
}

GlRenderbuffer NewRenderbuffer(GLenum format, int samples, int w, int h) {
  GLuint id = 0;
  glGenRenderbuffers(1, &id);
  glBindRenderbuffer(GL_RENDERBUFFER, id);
  if (samples > 1)
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, w, h);
  else
    glRenderbufferStorage(GL_RENDERBUFFER, format, w, h);
  return GlRenderbuffer(id);
}

GlTexture NewColorTexture(int w, int h) {
  GlTexture t = MakeGlTexture();
  glBindTexture(GL_TEXTURE_2D, t.id());
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // There are no mipmaps, and GL's default minifying filter would need them for the texture to be
  // complete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return t;
}

bool Complete() { return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE; }

}  // namespace

bool RenderTarget::Resize(int width, int height, int samples, bool smoothEdges) {
  if (width < 1) width = 1;
  if (height < 1) height = 1;
  // 0 and 1 both mean no multisampling; folding them together keeps a switch between them from
  // rebuilding the buffers.
  if (samples < 2) samples = 0;
  // Multisampled edges need no smoothing pass.
  if (samples > 1) smoothEdges = false;
  // The sceneFbo_ test makes the first call build the buffers whatever the arguments.
  if (width == width_ && height == height_ && samples == samples_ && smoothEdges == smooth_ && sceneFbo_) return true;
  width_ = width;
  height_ = height;
  samples_ = samples;
  smooth_ = smoothEdges;

  sceneColor_ = NewColorTexture(width, height);
  // Depth must have the same sample count as the colour it is attached with, or the framebuffer is
  // incomplete.
  depth_ = NewRenderbuffer(GL_DEPTH24_STENCIL8, samples, width, height);
  sceneFbo_ = NewFramebuffer();
  glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_.id());
  if (samples > 1) {
    colorMs_ = NewRenderbuffer(GL_RGBA8, samples, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorMs_.id());
  } else {
    colorMs_.Reset();
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sceneColor_.id(), 0);
  }
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_.id());
  bool ok = Complete();

  // Reset even when not needed now, so that buffers from an earlier mode don't linger.
  resolveFbo_.Reset();
  if (samples > 1) {
    resolveFbo_ = NewFramebuffer();
    glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_.id());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sceneColor_.id(), 0);
    ok = ok && Complete();
  }
  outputFbo_.Reset();
  outputColor_.Reset();
  if (smooth_) {
    outputColor_ = NewColorTexture(width, height);
    outputFbo_ = NewFramebuffer();
    glBindFramebuffer(GL_FRAMEBUFFER, outputFbo_.id());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, outputColor_.id(), 0);
    // The shared depth fits here because smoothing implies a single-sampled scene.
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_.id());
    ok = ok && Complete();
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return ok;
}

void RenderTarget::BindScene() const {
  glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_.id());
  glViewport(0, 0, width_, height_);
}

void RenderTarget::BindOutput() const {
  // Without smoothing the UI goes straight over the scene (multisampled or not).
  glBindFramebuffer(GL_FRAMEBUFFER, smooth_ ? outputFbo_.id() : sceneFbo_.id());
  glViewport(0, 0, width_, height_);
}

// The framebuffer to read from. It differs from what BindOutput draws to only with multisampling:
// drawing goes to sceneFbo_, reading comes from resolveFbo_.
GLuint RenderTarget::OutputFramebuffer() const {
  if (smooth_) return outputFbo_.id();
  return samples_ > 1 ? resolveFbo_.id() : sceneFbo_.id();
}

void RenderTarget::Resolve() const {
  // Without multisampling the scene is already drawn straight into the sceneColor_ texture.
  if (samples_ < 2) return;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneFbo_.id());
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_.id());
  // A blit from a multisampled buffer needs equal source and target sizes, so any scaling waits
  // for BlitToScreen. Afterwards resolveFbo_ stays bound for drawing; bind again before drawing
  // more.
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

void RenderTarget::BlitToScreen(int screenWidth, int screenHeight) const {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, OutputFramebuffer());
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  // Linear filtering only matters when the sizes differ; at equal size nearest copies the pixels
  // exactly.
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, screenWidth, screenHeight, GL_COLOR_BUFFER_BIT,
                    screenWidth == width_ && screenHeight == height_ ? GL_NEAREST : GL_LINEAR);
}

std::vector<uint8_t> RenderTarget::ReadPixels() const {
  const size_t row = static_cast<size_t>(width_) * 4;
  std::vector<uint8_t> pixels(row * static_cast<size_t>(height_));
  glBindFramebuffer(GL_READ_FRAMEBUFFER, OutputFramebuffer());
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  // GL reads bottom row first; files want the top first.
  std::vector<uint8_t> tmp(row);
  // Swaps rows from both ends inwards. With 5 rows, 0 and 4 then 1 and 3 trade places, and row 2
  // stays.
  for (int y = 0; y < height_ / 2; ++y) {
    uint8_t* a = pixels.data() + static_cast<size_t>(y) * row;
    uint8_t* b = pixels.data() + static_cast<size_t>(height_ - 1 - y) * row;
    std::memcpy(tmp.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, tmp.data(), row);
  }
  for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;  // the frame is opaque
  return pixels;
}

}  // namespace hd
