#include "core/MaterialLibrary.h"

#include "core/Log.h"
#include "core/World.h"

namespace hd {
namespace {

// The name is left out of the comparison. Colour properties compare in order, so the same ones set
// in another order count as a different look.
bool SameLook(const Material& a, const Material& b) {
  return a.color == b.color && a.mainTexture == b.mainTexture && a.transparent == b.transparent &&
         a.colorProperties() == b.colorProperties();
}

}  // namespace

MaterialLibrary::MaterialLibrary() { materials_.emplace("Default", std::make_shared<Material>("Default")); }

MaterialLibrary& MaterialLibrary::Of(World& world) {
  if (MaterialLibrary* library = world.Get<MaterialLibrary>()) return *library;
  return *world.Set(std::make_shared<MaterialLibrary>());
}

std::shared_ptr<Material> MaterialLibrary::Find(std::string_view name) const {
  auto it = materials_.find(name);
  return it == materials_.end() ? nullptr : it->second;
}

std::shared_ptr<Material> MaterialLibrary::Get(std::string_view name) {
  if (auto found = Find(name)) return found;
  Log::Error("unknown material \"" + std::string(name) + "\": drawn plain white");
  auto standIn = std::make_shared<Material>(std::string(name));
  materials_.emplace(std::string(name), standIn);
  return standIn;
}

std::shared_ptr<Material> MaterialLibrary::Add(std::shared_ptr<Material> material) {
  if (!material) return nullptr;
  // Only the first "Default" added replaces the built-in one; whoever already holds the old
  // pointer keeps the old material.
  if (builtInDefault_ && material->name == "Default") {
    builtInDefault_ = false;
    materials_["Default"] = material;
    definitions_.insert_or_assign("Default", *material);
    return material;
  }
  if (auto existing = Find(material->name)) {
    auto first = definitions_.find(material->name);
    if (first == definitions_.end() || !SameLook(first->second, *material))
      Log::Warning("material \"" + material->name + "\" is defined twice, with another look: the first one is kept");
    return existing;
  }
  materials_.emplace(material->name, material);
  definitions_.emplace(material->name, *material);
  return material;
}

}  // namespace hd
