/*
 * Goes through a list of object references and gives each live one a random local scale or world
 * rotation, drawn from the world's random generator. The two commands share only the list, so they
 * can run in either order, and a repeated call draws afresh instead of adding to the last result.
 */
#include "util/TransformHelperScript.h"

#include "core/SceneObject.h"
#include "core/TypeRegistry.h"
#include "core/World.h"

namespace hd {

HD_COMPONENT(TransformHelperScript, Behaviour) {
  type.Field("transforms", &TransformHelperScript::transforms)
      .Field("axis", &TransformHelperScript::axis)
      .Field("scale", &TransformHelperScript::scale)
      .Field("minRot", &TransformHelperScript::minRot)
      .Field("maxRot", &TransformHelperScript::maxRot)
      .Method("RandomScale", &TransformHelperScript::RandomScale)
      .Method("RandomRotate", &TransformHelperScript::RandomRotate);
}

void TransformHelperScript::RandomScale() {
  Random& random = world().random();
  for (const Ref<SceneObject>& ref : transforms) {
    SceneObject* o = ref.Get();
    if (!o) continue;
    const float r = random.Range(scale.x, scale.y);
    Vec3 s = o->localScale();
    // Axes not chosen keep their scale: with axis (1, 0, 1) and r = 1.2, a scale of (1, 3, 1)
    // becomes (1.2, 3, 1.2).
    if (axis.x > 0) s.x = r;
    if (axis.y > 0) s.y = r;
    if (axis.z > 0) s.z = r;
    o->SetLocalScale(s);
  }
}

void TransformHelperScript::RandomRotate() {
  Random& random = world().random();
  for (const Ref<SceneObject>& ref : transforms) {
    SceneObject* o = ref.Get();
    if (!o) continue;
    const float x = random.Range(minRot.x, maxRot.x);
    const float y = random.Range(minRot.y, maxRot.y);
    const float z = random.Range(minRot.z, maxRot.z);
    o->SetEulerAngles({x, y, z});
  }
}

}  // namespace hd
