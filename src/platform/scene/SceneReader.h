#pragma once
// Reading content files (scenes, templates, the build list) into plain data.
// Safe on any thread: it touches no object, only the type registry, which is
// complete before main() starts.
#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/ScenePlan.h"

namespace hd {

struct TemplateLookup {
  std::shared_ptr<const ScenePlan> plan;
  std::string error;
  // The fault lies inside the template's own file (the message names it);
  // otherwise the message says what is wrong at the place of use.
  bool faultInFile = false;
};

// Where "template" entries get their plans from.
class TemplateSource {
 public:
  virtual ~TemplateSource() = default;
  // `chain`: the templates being read around this one, outermost first.
  virtual TemplateLookup FindTemplate(std::string_view name, std::vector<std::string>& chain) = 0;
};

// A load stops at the first fault of a file. The content check collects
// every fault instead: the reader goes on past each one, leaving out the
// value, component, key or object that held it (a bad list or record is
// left out whole, so no shorter list is made), and keeps where each object,
// component and value was written for the check's own messages.
enum class ReadMode { FirstFault, Collect };

struct PlanResult {
  std::shared_ptr<ScenePlan> plan;  // collecting: what could be read, unless the file is unreadable
  std::string error;                // "<file>: <json path>: <what>"; empty when read; the first fault
  std::vector<std::string> faults;  // collecting: every fault, in file order
};

// A scene file: { "objects": [ ... ] }. `progress` (may be null) goes from 0
// to 0.9 as the file is read, parsed and turned into a plan.
PlanResult ReadScenePlan(const std::filesystem::path& file, const std::string& displayName, TemplateSource& templates,
                         std::atomic<float>* progress = nullptr, ReadMode mode = ReadMode::FirstFault);

// A template file: { "object": { ... } }, one object tree.
PlanResult ReadTemplatePlan(const std::filesystem::path& file, const std::string& displayName,
                            TemplateSource& templates, std::vector<std::string>& chain,
                            ReadMode mode = ReadMode::FirstFault);

struct BuildListResult {
  std::vector<std::string> scenes;  // paths relative to content/, by build index
  std::string error;
};

// content/build.json: { "scenes": [ "scenes/boot.json", ... ] }.
BuildListResult ReadBuildList(const std::filesystem::path& file, const std::string& displayName);

}  // namespace hd
