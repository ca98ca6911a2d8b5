#pragma once
#include <cstdint>
#include <vector>

#include "core/Ref.h"
#include "core/World.h"

namespace hd {

class MeshRenderer;
class ParticleEffect;
class OutlineHighlight;
class Light;
class Camera;

// Every live render component of a world (enabled, on an active object),
// kept up to date by the components' OnEnable / OnDisable, so a renderer
// walks short lists instead of the scene. Order is not meaningful: removal
// swaps the last entry into the gap. It also advances particle effects in
// the frame's animation step.
class RenderRegistry final : public WorldSystem {
 public:
  // The world's registry, made and added to the frame on first use.
  static RenderRegistry& Of(World& world);
  // Null when no render component has been live in that world yet.
  static RenderRegistry* Find(const World& world) { return world.Get<RenderRegistry>(); }

  const std::vector<Ref<MeshRenderer>>& meshRenderers() const { return meshRenderers_; }
  const std::vector<Ref<ParticleEffect>>& particleEffects() const { return particleEffects_; }
  const std::vector<Ref<OutlineHighlight>>& outlines() const { return outlines_; }
  const std::vector<Ref<Light>>& lights() const { return lights_; }
  const std::vector<Ref<Camera>>& cameras() const { return cameras_; }

  void Animate(World& world, float dt) override;

  // Internal: called by the components as they go live and stop being live.
  void Add(MeshRenderer& c);
  void Remove(MeshRenderer& c);
  void Add(ParticleEffect& c);
  void Remove(ParticleEffect& c);
  void Add(OutlineHighlight& c);
  void Remove(OutlineHighlight& c);
  void Add(Light& c);
  void Remove(Light& c);
  void Add(Camera& c);
  void Remove(Camera& c);

 private:
  template <class T>
  static void Insert(std::vector<Ref<T>>& list, T& c);
  template <class T>
  static void Erase(std::vector<Ref<T>>& list, T& c);

  std::vector<Ref<MeshRenderer>> meshRenderers_;
  std::vector<Ref<ParticleEffect>> particleEffects_;
  std::vector<Ref<OutlineHighlight>> outlines_;
  std::vector<Ref<Light>> lights_;
  std::vector<Ref<Camera>> cameras_;
  uint64_t cameraSerial_ = 0;
};

}  // namespace hd
