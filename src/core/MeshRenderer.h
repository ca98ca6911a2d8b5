#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/Bounds.h"
#include "core/Component.h"
#include "core/Material.h"

namespace hd {

// The shapes a renderer can draw. Primitives are unit sized about the
// object's origin: Box 1 x 1 x 1; Sphere 1 across; Cylinder and Capsule 1
// across and 2 high; Plane 10 x 10 in x and z; Cone 1 across at the base and
// 1 high. File draws the mesh at `meshFile`.
enum class MeshKind { Box = 0, Sphere = 1, Cylinder = 2, Capsule = 3, Plane = 4, Cone = 5, File = 6 };

// Draws a mesh with a material. Switched on and off with SetEnabled; only
// live renderers (enabled, object active) are drawn.
class MeshRenderer : public Component {
 public:
  MeshKind mesh = MeshKind::Box;
  std::string meshFile;                   // content path, for MeshKind::File
  std::string materialName = "Default";   // scene data "material": a MaterialLibrary name
  bool castShadows = true;

  // The material drawn with. Until material() is called it is the shared
  // one, the same object for every renderer naming it: change it and they
  // all change.
  const std::shared_ptr<Material>& sharedMaterial() const;
  // This renderer's own material: the shared one is copied on the first
  // call, and from then on changes reach this renderer only. Do not keep the
  // reference across frames; a swap replaces it.
  Material& material();
  bool hasOwnMaterial() const { return ownsMaterial_; }
  // Swaps the material; any own copy is dropped (the next material() copies
  // the new one). Null means the library's "Default".
  void SetSharedMaterial(std::shared_ptr<Material> material);
  void SetSharedMaterialByName(std::string_view name);

  // The mesh's extent in its own space; a renderer that has loaded a file
  // mesh tells its true extent with SetLocalBounds.
  Bounds localBounds() const;
  void SetLocalBounds(const Bounds& bounds);
  // World-space box around the mesh, for culling.
  Bounds bounds() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class RenderRegistry;
  mutable std::shared_ptr<Material> material_;
  Bounds fileBounds_{{}, {0.5f, 0.5f, 0.5f}};
  bool ownsMaterial_ = false;
  int32_t renderSlot_ = -1;
};

}  // namespace hd
