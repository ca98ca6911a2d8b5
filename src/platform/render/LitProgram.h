#pragma once
#include <string>

#include "core/ColorRGBA.h"
#include "platform/render/Gl.h"
#include "platform/render/Mat4.h"
#include "platform/render/MeshLibrary.h"

namespace hd {

// What the lit programs need from the frame.
struct LitFrame {
  Mat4 viewProjection;
  Mat4 windowToShadow;  // window x, y (pixels) and depth (0..1) to shadow-map space
  float shadowTexel = 0;  // one texel of the shadow map, in texture units
  bool shadows = false;
  Vec3 toLight;
  ColorRGBA lightColor, skyColor, groundColor;
  Vec3 toFill;
  ColorRGBA fillColor, rimColor, fogColor;
  Vec3 cameraPosition;
  float fogStart = 0, fogEnd = 0, fogMost = 0;
  int pointCount = 0;
  float pointPositions[16] = {};  // xyz, range
  float pointColors[12] = {};
};

// One variant of the lit mesh program (plain or textured) and its uniforms.
class LitProgram {
 public:
  bool Init(bool textured, std::string& error);
  // Makes it current and gives it the frame's values.
  void Use(const LitFrame& frame) const;
  GLuint id() const { return program_.id(); }
  const MeshDrawUniforms& draw() const { return draw_; }

 private:
  GlProgram program_;
  MeshDrawUniforms draw_;
  GLint viewProjection_ = -1, windowToShadow_ = -1, texture_ = -1, shadowMap_ = -1,
        shadows_ = -1, shadowTexel_ = -1, toLight_ = -1, lightColor_ = -1, skyColor_ = -1, groundColor_ = -1,
        pointCount_ = -1, pointPosition_ = -1, pointColor_ = -1, toFill_ = -1, fillColor_ = -1, rimColor_ = -1,
        cameraPosition_ = -1, fogRange_ = -1, fogMost_ = -1, fogColor_ = -1;
};

}  // namespace hd
