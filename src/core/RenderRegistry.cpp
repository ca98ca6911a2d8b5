#include "core/RenderRegistry.h"

#include "core/Camera.h"
#include "core/Light.h"
#include "core/MeshRenderer.h"
#include "core/OutlineHighlight.h"
#include "core/ParticleEffect.h"

namespace hd {

RenderRegistry& RenderRegistry::Of(World& world) { return world.SystemOf<RenderRegistry>(); }

void RenderRegistry::Animate(World&, float dt) {
  // By index: an effect never joins or leaves the list while it simulates.
  for (size_t i = 0; i < particleEffects_.size(); ++i)
    if (ParticleEffect* e = particleEffects_[i].Get()) e->Simulate(dt);
}

// Each component remembers its slot, so leaving costs the same with ten
// thousand renderers as with ten (a scene teardown switches them all off).
template <class T>
void RenderRegistry::Insert(std::vector<Ref<T>>& list, T& c) {
  if (c.renderSlot_ >= 0) return;
  c.renderSlot_ = static_cast<int32_t>(list.size());
  list.emplace_back(&c);
}

template <class T>
void RenderRegistry::Erase(std::vector<Ref<T>>& list, T& c) {
  const int32_t slot = c.renderSlot_;
  c.renderSlot_ = -1;
  if (slot < 0 || static_cast<size_t>(slot) >= list.size() || list[static_cast<size_t>(slot)].Get() != &c) return;
  const size_t i = static_cast<size_t>(slot);
  list[i] = list.back();
  list.pop_back();
  if (i < list.size())
    if (T* moved = list[i].Get()) moved->renderSlot_ = slot;
}

void RenderRegistry::Add(MeshRenderer& c) { Insert(meshRenderers_, c); }
void RenderRegistry::Remove(MeshRenderer& c) { Erase(meshRenderers_, c); }
void RenderRegistry::Add(ParticleEffect& c) { Insert(particleEffects_, c); }
void RenderRegistry::Remove(ParticleEffect& c) { Erase(particleEffects_, c); }
void RenderRegistry::Add(OutlineHighlight& c) { Insert(outlines_, c); }
void RenderRegistry::Remove(OutlineHighlight& c) { Erase(outlines_, c); }
void RenderRegistry::Add(Light& c) { Insert(lights_, c); }
void RenderRegistry::Remove(Light& c) { Erase(lights_, c); }
void RenderRegistry::Remove(Camera& c) { Erase(cameras_, c); }
void RenderRegistry::Add(Camera& c) {
  if (c.renderSlot_ < 0) c.enableSerial_ = ++cameraSerial_;
  Insert(cameras_, c);
}

}  // namespace hd
