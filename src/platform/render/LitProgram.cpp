/*
 * Links one variant of the lit mesh shader and feeds it the values of a frame. Init builds the
 * program and looks up the uniform locations once; Use makes the program current and uploads a
 * LitFrame through them. Init must have succeeded before Use, and both need the GL context
 * current.
 */
#include "platform/render/LitProgram.h"

#include "platform/render/Shaders.h"

namespace hd {

bool LitProgram::Init(bool textured, std::string& error) {
  program_ = LinkProgram(shaders::kMeshVertex, shaders::kMeshFragment, error, textured ? "#define TEXTURED\n" : "",
                         shaders::kMeshFetch);
  if (!program_) return false;
  draw_.Find(program_.id());
  // A uniform that this variant does not use gets location -1, which GL ignores on upload, so Use
  // needs no branch for plain or textured.
  auto at = [&](const char* name) { return glGetUniformLocation(program_.id(), name); };
  viewProjection_ = at("uViewProjection");
  windowToShadow_ = at("uWindowToShadow");
  texture_ = at("uTexture");
  shadowMap_ = at("uShadowMap");
  shadows_ = at("uShadows");
  shadowTexel_ = at("uShadowTexel");
  toLight_ = at("uToLight");
  lightColor_ = at("uLightColor");
  skyColor_ = at("uSkyColor");
  groundColor_ = at("uGroundColor");
  pointCount_ = at("uPointCount");
  pointPosition_ = at("uPointPosition");
  pointColor_ = at("uPointColor");
  toFill_ = at("uToFill");
  fillColor_ = at("uFillColor");
  rimColor_ = at("uRimColor");
  cameraPosition_ = at("uCameraPosition");
  fogRange_ = at("uFogRange");
  fogMost_ = at("uFogMost");
  fogColor_ = at("uFogColor");
  return true;
}

void LitProgram::Use(const LitFrame& f) const {
  glUseProgram(program_.id());
  // No transpose: Mat4 already stores columns one after another.
  glUniformMatrix4fv(viewProjection_, 1, GL_FALSE, f.viewProjection.m);
  glUniformMatrix4fv(windowToShadow_, 1, GL_FALSE, f.windowToShadow.m);
  // Samplers take texture unit numbers: the caller binds the colour texture to unit 0 and the
  // shadow map to unit 1.
  glUniform1i(texture_, 0);
  glUniform1i(shadowMap_, 1);
  glUniform1i(shadows_, f.shadows ? 1 : 0);
  glUniform2f(shadowTexel_, f.shadowTexel, f.shadowTexel);
  glUniform3f(toLight_, f.toLight.x, f.toLight.y, f.toLight.z);
  glUniform3f(lightColor_, f.lightColor.r, f.lightColor.g, f.lightColor.b);
  glUniform3f(skyColor_, f.skyColor.r, f.skyColor.g, f.skyColor.b);
  glUniform3f(groundColor_, f.groundColor.r, f.groundColor.g, f.groundColor.b);
  glUniform3f(toFill_, f.toFill.x, f.toFill.y, f.toFill.z);
  glUniform3f(fillColor_, f.fillColor.r, f.fillColor.g, f.fillColor.b);
  glUniform3f(rimColor_, f.rimColor.r, f.rimColor.g, f.rimColor.b);
  glUniform3f(cameraPosition_, f.cameraPosition.x, f.cameraPosition.y, f.cameraPosition.z);
  glUniform2f(fogRange_, f.fogStart, f.fogEnd);
  glUniform1f(fogMost_, f.fogMost);
  glUniform3f(fogColor_, f.fogColor.r, f.fogColor.g, f.fogColor.b);
  glUniform1i(pointCount_, f.pointCount);
  // Reads four floats per position and three per colour; the arrays of LitFrame hold 16 and 12, so
  // pointCount may be at most 4.
  if (f.pointCount > 0) {
    glUniform4fv(pointPosition_, f.pointCount, f.pointPositions);
    glUniform3fv(pointColor_, f.pointCount, f.pointColors);
  }
}

}  // namespace hd
