/*
 * Reads a scene file into a plan and builds it, with a template library that lives for this one
 * call; a read fault returns before anything is built.
 */
#include "platform/scene/SceneFiles.h"

#include "platform/scene/SceneBuilder.h"
#include "platform/scene/TemplateLibrary.h"

namespace hd {

SceneLoadResult LoadSceneFile(const std::filesystem::path& contentDir, const std::filesystem::path& file) {
  TemplateLibrary templates{ContentFolder(contentDir)};
  PlanResult read = ReadScenePlan(file, templates.content().DisplayName(file), templates);
  if (!read.plan) return {{}, std::move(read.error)};
  return BuildScenePlan(*read.plan);
}

}  // namespace hd
