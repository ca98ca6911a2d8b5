#pragma once
#include <string>
#include <vector>

#include "core/ColorRGBA.h"
#include "platform/render/Gl.h"
#include "platform/render/InstanceBatches.h"
#include "platform/render/LitProgram.h"
#include "platform/render/MeshLibrary.h"
#include "platform/render/OutlinePass.h"
#include "platform/render/ParticlePass.h"
#include "platform/render/RenderStats.h"
#include "platform/render/ShadowCasters.h"
#include "platform/render/ShadowMap.h"
#include "platform/render/SkyPass.h"
#include "platform/render/TextureCache.h"
#include "platform/render/ViewInfo.h"

namespace hd {

class World;
class RenderRegistry;
class RenderTarget;

// The 3D part of a frame, from the world's main camera (which the camera
// brain has placed by the time the front end draws): shadows, lit meshes
// batched by mesh and texture, blended meshes back to front, particles,
// outlines.
class SceneRenderer {
 public:
  bool Init(const std::string& contentDir, const std::string& generatedDir, std::string& error);
  // Clears the target's scene buffer to the camera's colour and draws the scene into it.
  void Draw(World& world, const RenderTarget& target, RenderStats& stats);
  TextureCache& textures() { return textures_; }
  // The camera's view of the last frame drawn; null when there was no camera.
  const ViewInfo* lastView() const { return hasView_ ? &view_ : nullptr; }

 private:
  struct Sun {
    Vec3 forward;
    ColorRGBA color;
    bool shadows = true;
  };
  struct BlendedItem {
    float depth;
    int mesh;
    GLuint texture;
    bool mirrored;
    float data[MeshLibrary::kInstanceFloats];
  };
  struct BlendedRun {
    int mesh;
    GLuint texture;
    bool mirrored;
    size_t offset;
    int count;
  };

  Sun FindSun(const RenderRegistry* registry);
  void Gather(const RenderRegistry& registry, const ViewInfo& view, bool shadows, RenderStats& stats);
  void Upload();
  // Draws what the shadow map needs this frame; false when the still layer
  // alone serves.
  bool DrawShadows(bool rebuild, RenderStats& stats);
  void DrawDepth(const InstanceBatches& batches, RenderStats& stats);
  void MakeLitFrame(const RenderRegistry& registry, const ViewInfo& view, const Sun& sun);
  // Switches between the plain and the textured program as batches need.
  void UseLitFor(GLuint texture, GLuint& current);
  void DrawBatches(const InstanceBatches& batches, RenderStats& stats);
  void DrawBlended(RenderStats& stats);

  MeshLibrary meshes_;
  TextureCache textures_;
  ShadowMap shadows_;
  ParticlePass particles_;
  OutlinePass outlines_;
  SkyPass sky_;
  LitProgram plain_, textured_;
  LitFrame litFrame_;
  GlProgram depth_;
  TexelStore instances_{TexelStore::Use::Stream};
  InstanceBatches opaque_;
  ShadowCasters casters_;
  std::vector<BlendedItem> blended_;
  std::vector<BlendedRun> blendedRuns_;
  std::vector<float> upload_;
  bool shadowsOn_ = false;
  bool hasView_ = false;
  ViewInfo view_;
  GLuint shadowTexture_ = 0;

  GLint depthViewProjection_ = -1;
  MeshDrawUniforms depthDraw_;
  const LitProgram* litInUse_ = nullptr;
};

}  // namespace hd
