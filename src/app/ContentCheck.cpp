#include "app/ContentCheck.h"

#include <algorithm>
#include <map>
#include <ostream>
#include <set>

#include "app/CheckedFile.h"
#include "platform/scene/ContentFolder.h"
#include "platform/scene/SceneBuilder.h"
#include "platform/scene/SceneReader.h"
#include "platform/scene/TemplateLibrary.h"
#if HD_HAS_AUDIO
#include "platform/audio/SynthClips.h"
#endif

namespace hd {
namespace fs = std::filesystem;
using check::CheckedFile;

namespace {

// The persistent group every level runs beside (its materials serve every scene).
constexpr const char* kPersistentTemplate = "GlobalManager";

// The .json files under a folder, as paths relative to it, sorted.
std::vector<std::string> JsonFiles(const fs::path& dir) {
  std::vector<std::string> out;
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return out;
  for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
    if (it->path().extension() == ".json" && it->is_regular_file(ec))
      out.push_back(it->path().lexically_relative(dir).generic_string());
  std::sort(out.begin(), out.end());
  return out;
}

std::string FileOf(const std::string& line) { return line.substr(0, line.find(": ")); }

// "<file>: <json path>" of a line.
std::string PlaceOf(const std::string& line) {
  const size_t file = line.find(": ");
  const size_t path = file == std::string::npos ? file : line.find(": ", file + 2);
  return line.substr(0, path);
}

// Whether `inner` is `outer` or a place inside it ("a.b" holds "a.b[2].c").
bool Within(const std::string& inner, const std::string& outer) {
  return inner.rfind(outer, 0) == 0 &&
         (inner.size() == outer.size() || inner[outer.size()] == '.' || inner[outer.size()] == '[');
}

std::string Count(int n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

struct ContentCheck::Facts {
  check::ContentFacts facts;
};

ContentCheck::ContentCheck(fs::path contentDir) : dir_(std::move(contentDir)), facts_(std::make_unique<Facts>()) {}

ContentCheck::~ContentCheck() = default;

void ContentCheck::Note(std::string line) {
  if (std::find(lines_.begin(), lines_.end(), line) == lines_.end()) lines_.push_back(std::move(line));
}

void ContentCheck::Run() {
  lines_.clear();
  files_.clear();
  order_.clear();
  scenes_ = templates_ = samples_ = 0;
  std::error_code ec;
  if (!fs::is_directory(dir_, ec)) {
    Note(dir_.generic_string() + ": the content folder does not exist (expected a folder with build.json)");
    return;
  }
  Load();
  Learn();
  ApplyRules();
  Sort();
}

// Reads and makes every file, noting the loader's faults.
void ContentCheck::Load() {
  const ContentFolder content(dir_);
  TemplateLibrary templates(content, ReadMode::Collect);
  auto add = [&](CheckedFile::Kind kind, const std::string& name, std::shared_ptr<const ScenePlan> plan) {
    std::vector<std::string> faults;
    SceneLoadResult built = BuildScenePlan(*plan, &faults);
    for (std::string& f : faults) Note(std::move(f));
    files_.push_back(std::make_unique<CheckedFile>(kind, name, std::move(plan), std::move(built.roots)));
  };
  auto readScene = [&](CheckedFile::Kind kind, const fs::path& file) {
    const std::string name = content.DisplayName(file);
    order_.push_back(name);
    PlanResult read = ReadScenePlan(file, name, templates, nullptr, ReadMode::Collect);
    for (std::string& f : read.faults) Note(std::move(f));
    if (read.plan) add(kind, name, std::move(read.plan));
  };

  // The build list, then its scenes by build index.
  const fs::path listFile = dir_ / "build.json";
  order_.push_back(content.DisplayName(listFile));
  const BuildListResult list = ReadBuildList(listFile, content.DisplayName(listFile));
  if (!list.error.empty()) Note(list.error);
  facts_->facts.sceneCount = static_cast<int>(list.scenes.size());
  std::set<std::string> seen;
  for (size_t i = 0; i < list.scenes.size(); ++i) {
    fs::path file;
    std::string why;
    if (!content.Resolve(list.scenes[i], file, why)) {
      Note("build.json: scenes[" + std::to_string(i) + "]: " + why);
      continue;
    }
    ++scenes_;
    if (seen.insert(content.DisplayName(file)).second) readScene(CheckedFile::Kind::Scene, file);
  }

  // Every template, whether a scene uses it or it is made at run time.
  for (const std::string& relative : JsonFiles(dir_ / "resources")) {
    ++templates_;
    const std::string name = relative.substr(0, relative.size() - 5);
    const std::string display = "resources/" + relative;
    order_.push_back(display);
    TemplateLookup found = templates.FindTemplate(name);
    if (!found.plan) {
      // A file inside the template names its own place; a name that cannot be one does not.
      Note(found.faultInFile || found.error.rfind(display + ": ", 0) == 0 ? found.error : display + ": " + found.error);
      continue;
    }
    add(CheckedFile::Kind::Template, display, found.plan);
  }
  for (std::string& f : templates.faults()) Note(std::move(f));

  for (const std::string& relative : JsonFiles(dir_ / "samples")) {
    ++samples_;
    readScene(CheckedFile::Kind::Sample, dir_ / "samples" / relative);
  }
}

// What the rules need of the whole content, gathered before any rule runs.
void ContentCheck::Learn() {
  check::ContentFacts& f = facts_->facts;
  f.dir = dir_;
  std::error_code ec;
#if HD_HAS_AUDIO
  for (std::string_view name : SynthesisedClipNames()) f.clips.insert(std::string(name));
#endif
  // As the sound service names the files it loads: their path under sounds/, without ".wav".
  const fs::path sounds = dir_ / "sounds";
  if (fs::is_directory(sounds, ec))
    for (fs::recursive_directory_iterator it(sounds, ec), end; !ec && it != end; it.increment(ec))
      if (it->path().extension() == ".wav")
        f.clips.insert(it->path().lexically_relative(sounds).replace_extension().generic_string());

  const std::string persistent = std::string("resources/") + kPersistentTemplate + ".json";
  for (const auto& file : files_) {
    std::vector<std::pair<std::string, check::ContentFacts::MaterialDefinition>> defined;
    check::CollectMaterials(*file, defined);
    for (auto& [name, def] : defined) {
      if (file->name() == persistent) f.persistentMaterials.insert(name);
      f.materials.emplace(name, std::move(def));
    }
  }
}

// A rule says nothing of a value the loader found at fault, or that holds
// one: what it would say follows from that fault (a list left out reads as
// empty, a bad reference as none), which is already on its line.
void ContentCheck::ApplyRules() {
  std::vector<std::string> loaderPlaces;
  for (const std::string& line : lines_) loaderPlaces.push_back(PlaceOf(line));
  auto follows = [&](const std::string& line) {
    const std::string place = PlaceOf(line);
    for (const std::string& fault : loaderPlaces)
      if (Within(fault, place) || Within(place, fault)) return true;
    return false;
  };
  for (const auto& file : files_) {
    check::Faults faults;
    check::CheckAssets(*file, facts_->facts, faults);
    check::CheckGameRules(*file, facts_->facts, faults);
    for (std::string& line : faults)
      if (!follows(line)) Note(std::move(line));
  }
}

// Grouped by file, files in checking order (a template's lines under the
// template, wherever they were found); within a file, in the order found.
void ContentCheck::Sort() {
  std::map<std::string, size_t> rank;
  for (size_t i = 0; i < order_.size(); ++i) rank.emplace(order_[i], i);
  auto rankOf = [&](const std::string& line) {
    auto it = rank.find(FileOf(line));
    return it == rank.end() ? order_.size() : it->second;
  };
  std::stable_sort(lines_.begin(), lines_.end(),
                   [&](const std::string& a, const std::string& b) { return rankOf(a) < rankOf(b); });
}

std::string ContentCheck::Summary() const {
  const std::string checked = "(" + Count(scenes_, "scene", "scenes") + ", " +
                              Count(templates_, "template", "templates") + ", " +
                              Count(samples_, "sample", "samples") + ")";
  if (lines_.empty()) return "content check: no problems " + checked;
  std::set<std::string> files;
  for (const std::string& line : lines_) files.insert(FileOf(line));
  return "content check: " + Count(static_cast<int>(lines_.size()), "problem", "problems") + " in " +
         Count(static_cast<int>(files.size()), "file", "files") + " " + checked;
}

int RunContentCheck(const std::string& contentDir, std::ostream& out) {
  ContentCheck check(contentDir);
  check.Run();
  for (const std::string& line : check.lines()) out << line << "\n";
  out << check.Summary() << "\n" << std::flush;
  return check.clean() ? 0 : 1;
}

}  // namespace hd
