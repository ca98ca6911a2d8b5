#pragma once
#include "platform/scene/SceneFiles.h"
#include "platform/scene/ScenePlan.h"

namespace hd {

// Makes the objects of a fully resolved plan, detached. Main thread only
// (objects take handles). Faults that only show once the objects exist (a
// reference to an interface no component of the target implements) give an
// error and no objects; with `faults` (the content check) each is added
// there, its reference left null, and the objects are kept.
SceneLoadResult BuildScenePlan(const ScenePlan& plan, std::vector<std::string>* faults = nullptr);

}  // namespace hd
