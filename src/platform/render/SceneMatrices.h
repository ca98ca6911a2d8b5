#pragma once
#include "platform/render/Mat4.h"

namespace hd {

class MeshRenderer;
class SceneObject;

// The object's local-to-world matrix: its own pose under every parent's.
Mat4 WorldMatrix(const SceneObject& object);
// A sphere around the renderer's mesh in world space, for culling; returns
// the radius and sets the centre. meshRadius is the drawn mesh's own extent
// about its origin (what a mesh file really holds).
float RendererBoundingSphere(const MeshRenderer& renderer, float meshRadius, const Mat4& model, Vec3& centre);
// Whether the matrix turns the mesh inside out (an odd number of negative scales).
bool IsMirrored(const Mat4& model);

}  // namespace hd
