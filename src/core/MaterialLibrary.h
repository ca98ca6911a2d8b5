#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "core/Material.h"

namespace hd {

class World;

// The shared materials of a world, by name. Scene data names a renderer's
// material; whoever loads content (or a test) fills the library first.
// "Default", plain white, is always there; content may redefine it once.
class MaterialLibrary {
 public:
  MaterialLibrary();

  // The world's library, made empty (only "Default") on first use.
  static MaterialLibrary& Of(World& world);

  // Null when no material has that name.
  std::shared_ptr<Material> Find(std::string_view name) const;
  // The material of that name. An unknown name logs one error and gets a
  // plain white stand-in, kept under that name so every renderer naming it
  // shares it and the error is not repeated.
  std::shared_ptr<Material> Get(std::string_view name);
  // Adds a shared material. A name already taken keeps its first material
  // (renderers may hold it already), which is returned. Each scene brings
  // the materials it names, so the next level adds the same ones again:
  // that is quiet; a different look under a taken name logs a warning.
  std::shared_ptr<Material> Add(std::shared_ptr<Material> material);
  std::shared_ptr<Material> Add(Material material) { return Add(std::make_shared<Material>(std::move(material))); }

  size_t size() const { return materials_.size(); }

 private:
  std::map<std::string, std::shared_ptr<Material>, std::less<>> materials_;
  // Each added material as it was given (renderers may change the shared one since).
  std::map<std::string, Material, std::less<>> definitions_;
  bool builtInDefault_ = true;
};

}  // namespace hd
