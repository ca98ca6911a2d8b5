#include "platform/render/SceneRenderer.h"

#include <algorithm>
#include <cmath>

#include "core/Camera.h"
#include "core/Light.h"
#include "core/Material.h"
#include "core/MeshRenderer.h"
#include "core/RenderRegistry.h"
#include "core/World.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/SceneMatrices.h"
#include "platform/render/Shaders.h"

namespace hd {
namespace {

// The browser draws the whole map every frame (see DrawShadows): there a
// smaller one keeps that cheap. 512 texels over the shadowed box are about
// one per two pixels of the picture a software GL draws (half the screen per
// side), so the shadows look as they do at 1024 there, for a tenth less work
// a picture.
constexpr int kShadowMapSize = kGlslTarget == GlslTarget::WebGl2 ? 512 : 2048;
constexpr float kShadowDistance = 40;  // world units from the camera that get shadows
// The look: a warm key light (the scene's sun) from above, a cool fill from
// the other side and the sky's blue from everywhere above, a warm bounce
// from the sand below, a faint rim along the edges seen from the camera so
// the machine lifts off the sand, and distance fog that fades into the
// sky's horizon colour, so the far edge of the site melts into the sky.
constexpr ColorRGBA kSky{0.36f, 0.40f, 0.48f, 1};
constexpr ColorRGBA kGround{0.26f, 0.22f, 0.17f, 1};
constexpr float kSunStrength = 0.62f;
constexpr ColorRGBA kSunWarmth{1.0f, 0.95f, 0.86f, 1};
constexpr ColorRGBA kFill{0.10f, 0.13f, 0.20f, 1};
constexpr ColorRGBA kRim{0.16f, 0.17f, 0.20f, 1};
constexpr ColorRGBA kHorizon{0.875f, 0.957f, 1.0f, 1};  // #DFF4FF
constexpr ColorRGBA kZenith{0.561f, 0.827f, 1.0f, 1};   // #8FD3FF
constexpr ColorRGBA kBelowHorizon{0.851f, 0.659f, 0.4f, 1};  // #D9A866: under the world, deep sand
constexpr float kFogStart = 28, kFogEnd = 95, kFogMost = 0.8f;
constexpr ColorRGBA kNoCameraColor{0.08f, 0.08f, 0.10f, 1};
constexpr float kCoarsePixels = 24;  // round shapes smaller than this radius on screen draw coarse
constexpr int kFlushEvery = 768;     // instances per part of the view pass

ViewInfo MakeView(const Camera& camera, int width, int height) {
  ViewInfo v;
  const SceneObject& o = *camera.object();
  v.position = o.position();
  v.rotation = o.rotation();
  v.nearPlane = camera.nearClipPlane > 0 ? camera.nearClipPlane : 0.01f;
  v.farPlane = camera.farClipPlane > v.nearPlane ? camera.farClipPlane : v.nearPlane + 1;
  v.width = width;
  v.height = height;
  v.aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
  v.fieldOfView = camera.VerticalFov(v.aspect);
  v.view = Mat4::View(v.position, v.rotation);
  v.projection = Mat4::Perspective(v.fieldOfView, v.aspect, v.nearPlane, v.farPlane);
  v.viewProjection = v.projection * v.view;
  v.frustum = Frustum::FromViewProjection(v.viewProjection);
  return v;
}

}  // namespace

bool SceneRenderer::Init(const std::string& contentDir, const std::string& generatedDir, std::string& error) {
  meshes_.Init(contentDir);
  textures_.Init(contentDir, generatedDir);
  shadows_.Init(kShadowMapSize);
  if (!plain_.Init(false, error) || !textured_.Init(true, error)) return false;
  depth_ = LinkProgram(shaders::kShadowVertex, shaders::kShadowFragment, error, "", shaders::kMeshFetch);
  if (!depth_) return false;
  depthDraw_.Find(depth_.id());
  if (!particles_.Init(error) || !outlines_.Init(error) || !sky_.Init(error)) return false;

  depthViewProjection_ = glGetUniformLocation(depth_.id(), "uViewProjection");
  return true;
}

SceneRenderer::Sun SceneRenderer::FindSun(const RenderRegistry* registry) {
  if (registry)
    for (const Ref<Light>& ref : registry->lights()) {
      const Light* l = ref.Get();
      if (!l || l->type != LightType::Directional) continue;
      return {l->object()->forward(), l->color * kSunWarmth * (l->intensity * kSunStrength), l->castShadows};
    }
  // A scene without a sun still reads: light from high over the left shoulder.
  return {Quat::Euler(50, 30, 0) * Vec3::Forward(), kSunWarmth * kSunStrength, true};
}

void SceneRenderer::Gather(const RenderRegistry& registry, const ViewInfo& view, bool shadows, RenderStats& stats) {
  opaque_.Clear();
  casters_.BeginFrame();
  blended_.clear();
  const Vec3 forward = view.rotation * Vec3::Forward();
  // Pixels per world unit at one unit in front of the camera.
  const float pixelsPerUnit = view.height * 0.5f / std::tan(view.fieldOfView * 0.5f * Mathf::Deg2Rad);
  for (const Ref<MeshRenderer>& ref : registry.meshRenderers()) {
    const MeshRenderer* r = ref.Get();
    if (!r || !r->object()) continue;
    ++stats.meshRenderers;
    const int mesh = meshes_.Find(r->mesh, r->meshFile);
    if (mesh < 0) continue;
    const Mat4 model = WorldMatrix(*r->object());
    Vec3 centre;
    const float radius = RendererBoundingSphere(*r, meshes_.mesh(mesh).boundingRadius, model, centre);
    const bool seen = view.frustum.IntersectsSphere(centre, radius);
    const Material& material = *r->sharedMaterial();
    const bool casts = shadows && r->castShadows && !material.transparent &&
                       shadows_.frustum().IntersectsSphere(centre, radius);
    if (!seen && !casts) continue;
    const bool mirrored = IsMirrored(model);
    // The light's map is coarse anyway: round shapes cast with their coarse copy.
    if (casts) casters_.Add(r->handle(), meshes_.Coarse(mesh), mirrored, model);
    if (!seen) continue;
    ++stats.visible;
    const float depth = Vec3::Dot(centre - view.position, forward);
    // Small on screen: the coarse copy looks the same and costs a third.
    const int drawn = depth > 0 && radius * pixelsPerUnit < kCoarsePixels * depth ? meshes_.Coarse(mesh) : mesh;
    const GLuint texture = textures_.Get(material.mainTexture);
    const ColorRGBA emission = material.GetColor(Material::EmissionColor);
    if (material.transparent) {
      BlendedItem item;
      item.depth = depth;
      item.mesh = drawn;
      item.texture = texture;
      item.mirrored = mirrored;
      WriteInstance(item.data, model, material.color, emission);
      blended_.push_back(item);
    } else {
      opaque_.Add(drawn, texture, mirrored, model, material.color.WithAlpha(1), emission);
    }
  }
}

void SceneRenderer::Upload() {
  upload_.clear();
  opaque_.AppendTo(upload_);
  casters_.inLayer().AppendTo(upload_);
  casters_.resting().AppendTo(upload_);
  casters_.moving().AppendTo(upload_);
  outlines_.batches().AppendTo(upload_);
  // Blended meshes go far to near, in runs of one mesh and texture.
  std::sort(blended_.begin(), blended_.end(), [](const BlendedItem& a, const BlendedItem& b) { return a.depth > b.depth; });
  blendedRuns_.clear();
  for (const BlendedItem& item : blended_) {
    if (blendedRuns_.empty() || blendedRuns_.back().mesh != item.mesh || blendedRuns_.back().texture != item.texture ||
        blendedRuns_.back().mirrored != item.mirrored)
      blendedRuns_.push_back({item.mesh, item.texture, item.mirrored, upload_.size() * sizeof(float), 0});
    ++blendedRuns_.back().count;
    upload_.insert(upload_.end(), item.data, item.data + MeshLibrary::kInstanceFloats);
  }
  instances_.Upload(upload_.data(), upload_.size() / 4);
}

void SceneRenderer::DrawDepth(const InstanceBatches& batches, RenderStats& stats) {
  for (const InstanceBatches::Batch& b : batches.batches()) {
    if (b.data.empty()) continue;
    glFrontFace(b.mirrored ? GL_CCW : GL_CW);
    meshes_.Draw(depthDraw_, b.mesh, b.uploadOffset, b.count());
    ++stats.drawCalls;
    ++stats.shadowDraws;
  }
}

bool SceneRenderer::DrawShadows(bool rebuild, RenderStats& stats) {
  // WebGL copies a depth map slowly, more slowly than drawing every caster
  // again: the browser draws the whole map each frame, in the one layer.
  const bool oneLayer = kGlslTarget == GlslTarget::WebGl2;
  rebuild = rebuild || oneLayer;
  const bool working = !oneLayer && (casters_.moving().instanceCount() > 0 ||
                                     (!rebuild && casters_.resting().instanceCount() > 0));
  if (!rebuild && !working) return false;
  glUseProgram(depth_.id());
  glUniformMatrix4fv(depthViewProjection_, 1, GL_FALSE, shadows_.viewProjection().m);
  glEnable(GL_DEPTH_TEST);
  // Back faces cast: the lit side never shadows itself, and half the
  // triangles are dropped before they cost anything. Open meshes (planes,
  // quads) therefore throw no shadow.
  glEnable(GL_CULL_FACE);
  glCullFace(GL_FRONT);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.0f, 2.0f);
  meshes_.Bind(instances_);
  if (rebuild) {
    shadows_.BeginStillLayer(!oneLayer && casters_.inLayer().instanceCount() + casters_.resting().instanceCount() == 0);
    DrawDepth(casters_.inLayer(), stats);
    DrawDepth(casters_.resting(), stats);
    if (oneLayer) DrawDepth(casters_.moving(), stats);
  }
  if (working) {
    shadows_.BeginWorkingLayer();
    if (!rebuild) DrawDepth(casters_.resting(), stats);
    DrawDepth(casters_.moving(), stats);
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  glCullFace(GL_BACK);
  return working;
}

void SceneRenderer::MakeLitFrame(const RenderRegistry& registry, const ViewInfo& view, const Sun& sun) {
  LitFrame& f = litFrame_;
  f.viewProjection = view.viewProjection;
  // Window (pixels, depth 0..1) to clip space, back to the world, on to the map.
  Mat4 windowToClip;
  windowToClip.m[0] = 2.0f / static_cast<float>(view.width);
  windowToClip.m[5] = 2.0f / static_cast<float>(view.height);
  windowToClip.m[10] = 2.0f;
  windowToClip.m[12] = windowToClip.m[13] = windowToClip.m[14] = -1.0f;
  f.windowToShadow = shadows_.textureMatrix() * view.viewProjection.Inverse() * windowToClip;
  f.shadowTexel = 1.0f / static_cast<float>(shadows_.size());
  f.shadows = shadowsOn_;
  f.toLight = -sun.forward.Normalized();
  f.lightColor = sun.color;
  f.skyColor = kSky;
  f.groundColor = kGround;
  // The fill comes from low on the side away from the sun.
  f.toFill = Vec3{-f.toLight.x, 0.35f, -f.toLight.z}.Normalized();
  f.fillColor = kFill;
  f.rimColor = kRim;
  f.cameraPosition = view.position;
  f.fogColor = kHorizon;
  f.fogStart = kFogStart;
  f.fogEnd = kFogEnd;
  f.fogMost = kFogMost;
  f.pointCount = 0;
  for (const Ref<Light>& ref : registry.lights()) {
    const Light* l = ref.Get();
    if (!l || l->type != LightType::Point || f.pointCount == 4) continue;
    const Vec3 p = l->object()->position();
    const float range = l->range > 0.01f ? l->range : 0.01f;
    if (!view.frustum.IntersectsSphere(p, range)) continue;
    float* pp = f.pointPositions + f.pointCount * 4;
    pp[0] = p.x, pp[1] = p.y, pp[2] = p.z, pp[3] = range;
    float* pc = f.pointColors + f.pointCount * 3;
    pc[0] = l->color.r * l->intensity, pc[1] = l->color.g * l->intensity, pc[2] = l->color.b * l->intensity;
    ++f.pointCount;
  }
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadowTexture_);
  glActiveTexture(GL_TEXTURE0);
}

void SceneRenderer::UseLitFor(GLuint texture, GLuint& current) {
  const LitProgram& want = texture == textures_.white() ? plain_ : textured_;
  if (current != want.id()) {
    want.Use(litFrame_);
    current = want.id();
  }
  litInUse_ = &want;
}

void SceneRenderer::DrawBatches(const InstanceBatches& batches, RenderStats& stats) {
  GLuint bound = 0, program = 0;
  int sinceFlush = 0;
  const int plane = meshes_.Find(MeshShape::Plane);
  // Planes (the ground, mostly) go last: what stands on them has filled the
  // depth buffer by then, so their hidden pixels are never shaded.
  for (const bool planes : {false, true})
    for (const InstanceBatches::Batch& b : batches.batches()) {
      if (b.data.empty() || (b.mesh == plane) != planes) continue;
      UseLitFor(b.texture, program);
      if (b.texture != bound) glBindTexture(GL_TEXTURE_2D, bound = b.texture);
      glFrontFace(b.mirrored ? GL_CCW : GL_CW);
      // In parts, each handed to the rasteriser at once (glFlush): its threads
      // fill pixels for one part while this thread sorts the next part's
      // triangles, instead of waiting for the whole frame.
      for (int first = 0; first < b.count(); first += kFlushEvery) {
        const size_t offset = b.uploadOffset + static_cast<size_t>(first) * MeshLibrary::kInstanceFloats * sizeof(float);
        meshes_.Draw(litInUse_->draw(), b.mesh, offset, std::min(kFlushEvery, b.count() - first));
        ++stats.drawCalls;
        sinceFlush += std::min(kFlushEvery, b.count() - first);
        if (sinceFlush >= kFlushEvery) {
          glFlush();
          sinceFlush = 0;
        }
      }
    }
}

void SceneRenderer::DrawBlended(RenderStats& stats) {
  if (blendedRuns_.empty()) return;
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  GLuint program = 0;
  for (const BlendedRun& run : blendedRuns_) {
    UseLitFor(run.texture, program);
    glBindTexture(GL_TEXTURE_2D, run.texture);
    glFrontFace(run.mirrored ? GL_CCW : GL_CW);
    meshes_.Draw(litInUse_->draw(), run.mesh, run.offset, run.count);
    ++stats.drawCalls;
  }
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

void SceneRenderer::Draw(World& world, const RenderTarget& target, RenderStats& stats) {
  const int width = target.width(), height = target.height();
  target.BindScene();
  Camera* camera = Camera::Main(world);
  const ColorRGBA clear = camera ? camera->clearColor : kNoCameraColor;
  glClearColor(clear.r, clear.g, clear.b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  const RenderRegistry* registry = RenderRegistry::Find(world);
  hasView_ = camera && camera->object();
  if (!hasView_) return;
  view_ = MakeView(*camera, width, height);
  if (world.screenSize.y > 0) view_.pixelScale = Mathf::Clamp(height / world.screenSize.y, 0.01f, 1.0f);
  if (!registry) return;
  const ViewInfo& view = view_;
  const Sun sun = FindSun(registry);
  const bool wereOn = shadowsOn_;
  shadowsOn_ = sun.shadows;
  const bool boxMoved = shadowsOn_ && (shadows_.Fit(view, sun.forward.Normalized(), kShadowDistance) || !wereOn);
  Gather(*registry, view, shadowsOn_, stats);
  const bool rebuild = shadowsOn_ && casters_.Finish(boxMoved);
  stats.shadowCasters = casters_.count();
  outlines_.Gather(*registry, meshes_, view, stats);
  Upload();
  if (shadowsOn_) shadowTexture_ = shadows_.Texture(DrawShadows(rebuild, stats));

  target.BindScene();
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  MakeLitFrame(*registry, view, sun);
  meshes_.Bind(instances_);
  DrawBatches(opaque_, stats);
  sky_.Draw(view, kHorizon, kZenith, kBelowHorizon, stats);
  meshes_.Bind(instances_);
  DrawBlended(stats);
  glFrontFace(GL_CW);
  particles_.Draw(*registry, view, stats);
  outlines_.Draw(meshes_, instances_, target, view, stats);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
}

}  // namespace hd
