/*
 * Resolves a renderer's material, works out its bounds and keeps it in the world's RenderRegistry
 * while enabled. material_ is a cache filled on demand from materialName; material() replaces it
 * with a private copy and sets ownsMaterial_. Both setters clear that flag, so the next material()
 * call copies afresh.
 */
#include "core/MeshRenderer.h"

#include "core/MaterialLibrary.h"
#include "core/RenderRegistry.h"
#include "core/World.h"

namespace hd {

HD_ENUM(MeshKind, {"Box", 0}, {"Sphere", 1}, {"Cylinder", 2}, {"Capsule", 3}, {"Plane", 4}, {"Cone", 5},
        {"File", 6});

HD_COMPONENT(MeshRenderer, Component) {
  type.OnePerObject();
  type.Field("mesh", &MeshRenderer::mesh)
      .Field("meshFile", &MeshRenderer::meshFile)
      .Field("material", &MeshRenderer::materialName)
      .Field("castShadows", &MeshRenderer::castShadows);
}

namespace {
// A renderer on no object falls back to the current world; one whose object has no world gets
// null.
World* WorldOf(const Component& c) { return c.object() ? c.object()->world() : World::Current(); }
}  // namespace

const std::shared_ptr<Material>& MeshRenderer::sharedMaterial() const {
  // Resolved on first use, so scene data has set the name by then.
  if (!material_) {
    if (World* w = WorldOf(*this)) {
      material_ = MaterialLibrary::Of(*w).Get(materialName.empty() ? "Default" : materialName);
    } else {
      // With no world there is no library to ask, so this renderer gets a plain white material
      // that is not shared by name.
      material_ = std::make_shared<Material>(materialName);
    }
  }
  return material_;
}

Material& MeshRenderer::material() {
  if (!ownsMaterial_) {
    auto own = std::make_shared<Material>(*sharedMaterial());
    // Only the copy's name gets the suffix; materialName still names the shared material.
    own->name += " (Instance)";
    material_ = std::move(own);
    ownsMaterial_ = true;
  }
  return *material_;
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> m) {
  ownsMaterial_ = false;
  if (!m) {
    materialName = "Default";
    // An empty cache makes the next sharedMaterial() call look up "Default".
    material_.reset();
    return;
  }
  // The name follows, so a copy of this object resolves the same material.
  materialName = m->name;
  // The move comes last because the name is read through m just before.
  material_ = std::move(m);
}

void MeshRenderer::SetSharedMaterialByName(std::string_view name) {
  ownsMaterial_ = false;
  materialName = std::string(name);
  material_.reset();
  // Resolved at once, so with a world present an unknown name is logged here and not at some later
  // use.
  sharedMaterial();
}

Bounds MeshRenderer::localBounds() const {
  switch (mesh) {
    case MeshKind::Box:
    case MeshKind::Sphere:
    case MeshKind::Cone:
      return {{}, {0.5f, 0.5f, 0.5f}};
    case MeshKind::Cylinder:
    case MeshKind::Capsule:
      return {{}, {0.5f, 1.0f, 0.5f}};
    case MeshKind::Plane:
      return {{}, {5.0f, 0.0f, 5.0f}};
    case MeshKind::File:
      break;
  }
  // Until SetLocalBounds is called this is a box 1 x 1 x 1 about the origin.
  return fileBounds_;
}

void MeshRenderer::SetLocalBounds(const Bounds& b) { fileBounds_ = b; }

Bounds MeshRenderer::bounds() const {
  const Bounds local = localBounds();
  if (!object()) return local;
  // The box around the eight turned and scaled corners.
  Vec3 lo{Mathf::Infinity, Mathf::Infinity, Mathf::Infinity};
  // Starting from +infinity and -infinity lets the first corner set both ends.
  Vec3 hi = -lo;
  for (int i = 0; i < 8; ++i) {
    // Bits 0, 1 and 2 of i choose the side in x, y and z: i = 5 gives +x, -y, +z.
    const Vec3 corner{local.center.x + ((i & 1) ? local.extents.x : -local.extents.x),
                      local.center.y + ((i & 2) ? local.extents.y : -local.extents.y),
                      local.center.z + ((i & 4) ? local.extents.z : -local.extents.z)};
    const Vec3 p = object()->TransformPoint(corner);
    lo = Vec3::Min(lo, p);
    hi = Vec3::Max(hi, p);
  }
  return Bounds::FromMinMax(lo, hi);
}

void MeshRenderer::OnEnable() {
  if (World* w = WorldOf(*this)) RenderRegistry::Of(*w).Add(*this);
}

void MeshRenderer::OnDisable() {
  if (World* w = WorldOf(*this))
    if (RenderRegistry* r = RenderRegistry::Find(*w)) r->Remove(*this);
}

}  // namespace hd
