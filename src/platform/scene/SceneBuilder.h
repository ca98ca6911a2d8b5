#pragma once
#include "platform/scene/SceneFiles.h"
#include "platform/scene/ScenePlan.h"

namespace hd {

// Makes the objects of a fully resolved plan, detached. Main thread only
// (objects take handles). Faults that only show once the objects exist (a
// reference to an interface no component of the target implements) give an
// error and no objects.
SceneLoadResult BuildScenePlan(const ScenePlan& plan);

}  // namespace hd
