/*
 * Derives what drawing and culling need from an object's transform: its world matrix, a bounding
 * sphere and whether its winding flips.
 */
#include "platform/render/SceneMatrices.h"

#include "core/MeshRenderer.h"
#include "core/SceneObject.h"

namespace hd {

Mat4 WorldMatrix(const SceneObject& object) {
  Mat4 m = Mat4::TRS(object.localPosition(), object.localRotation(), object.localScale());
  for (const SceneObject* p = object.parent(); p; p = p->parent())
    m = Mat4::TRS(p->localPosition(), p->localRotation(), p->localScale()) * m;
  return m;
}

float RendererBoundingSphere(const MeshRenderer& renderer, float meshRadius, const Mat4& model, Vec3& centre) {
  auto column = [&](int c) { return Vec3{model.At(0, c), model.At(1, c), model.At(2, c)}.Length(); };
  // A column's length is the scale along that axis. Extents (1, 2, 2) have length 3; with a
  // largest scale of 3 the radius is 9.
  const float scale = Mathf::Max(column(0), Mathf::Max(column(1), column(2)));
  if (renderer.mesh == MeshKind::File) {
    centre = model.TransformPoint({});
    return meshRadius * scale;
  }
  const Bounds b = renderer.localBounds();
  centre = model.TransformPoint(b.center);
  return b.extents.Length() * scale;
}

bool IsMirrored(const Mat4& m) {
  // The sign of the upper 3x3 determinant: scale (-1, 1, 1) gives -1, (-1, -1, 1) gives 1.
  // SceneRenderer picks the front face by it.
  const float det = m.At(0, 0) * (m.At(1, 1) * m.At(2, 2) - m.At(1, 2) * m.At(2, 1)) -
                    m.At(0, 1) * (m.At(1, 0) * m.At(2, 2) - m.At(1, 2) * m.At(2, 0)) +
                    m.At(0, 2) * (m.At(1, 0) * m.At(2, 1) - m.At(1, 1) * m.At(2, 0));
  return det < 0;
}

}  // namespace hd
