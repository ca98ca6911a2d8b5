/*
 * Each frame copies the chosen axes of the target's world position onto its own object.
 */
#include "util/Follow.h"

#include "core/SceneObject.h"
#include "core/TypeRegistry.h"

namespace hd {

HD_COMPONENT(Follow, Behaviour) {
  type.Field("target", &Follow::target).Field("horizontal", &Follow::horizontal).Field("vertical", &Follow::vertical);
}

void Follow::Update() {
  const SceneObject* followed = target.Get();
  if (!followed || (!horizontal && !vertical)) return;
  const Vec3 to = followed->position();
  // Starting from its own position keeps the axes that no flag selects.
  Vec3 p = object()->position();
  if (horizontal) {
    p.x = to.x;
    p.z = to.z;
  }
  if (vertical) p.y = to.y;
  object()->SetPosition(p);
}

}  // namespace hd
