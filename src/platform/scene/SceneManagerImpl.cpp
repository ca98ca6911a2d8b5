/*
 * Loads scenes and templates and hands them to the world at fixed points of a frame. A synchronous
 * load builds its objects at once, but inside a frame it parks them until EndFrame. A background
 * load queues a job whose file is read apart, and PollInput takes jobs from the front, builds
 * their objects and places them. The in-frame flag, set by PollInput and cleared by EndFrame,
 * decides whether a synchronous load must wait. Templates loaded by name are built once and kept
 * as originals to copy.
 */
#include "platform/scene/SceneManagerImpl.h"

#include <chrono>
#include <future>
#include <system_error>

#include "core/Log.h"
#include "platform/scene/SceneBuilder.h"
#include "platform/scene/SceneLoadState.h"
#include "platform/scene/TemplateLibrary.h"

namespace hd {
namespace fs = std::filesystem;

namespace {

// Compares the files on disk, not the spelling of the paths. With an error code passed in, a
// missing file gives false instead of an exception.
bool SameFile(const fs::path& a, const fs::path& b) {
  std::error_code ec;
  return fs::equivalent(a, b, ec);
}

}  // namespace

struct SceneManagerImpl::Job {
  // Shared with the caller and the read, so it outlives the job.
  std::shared_ptr<SceneLoadState> state;
  // Has no shared state when target.error is set, so the error must be checked before this is
  // touched.
  std::future<PlanResult> reading;
  Target target;
  bool seenReady = false;
};

// templates_ is built from contentDir_, not from the moved-from parameter, which needs contentDir_
// to stay declared first in the class.
SceneManagerImpl::SceneManagerImpl(fs::path contentDir, World& world)
    : world_(world),
      contentDir_(std::move(contentDir)),
      templates_(std::make_unique<TemplateLibrary>(ContentFolder(contentDir_))) {
  const fs::path listFile = contentDir_ / "build.json";
  BuildListResult list = ReadBuildList(listFile, templates_->content().DisplayName(listFile));
  // Not fatal: the manager still registers, and scenes can still be loaded by path.
  if (!list.error.empty()) Log::Error(list.error);
  buildList_ = std::move(list.scenes);
  world_.SetSceneManager(this);
  world_.AddSystem(this);
}

// Leaves the world first, so no frame step can reach a manager that is being torn down. The jobs
// must go before templates_, which their reads use through a raw pointer.
SceneManagerImpl::~SceneManagerImpl() {
  world_.RemoveSystem(this);
  if (world_.sceneManager() == this) world_.SetSceneManager(nullptr);
  // Reads still running finish here (their futures wait); nothing is placed.
  jobs_.clear();
}

int SceneManagerImpl::SceneCount() const { return static_cast<int>(buildList_.size()); }

int SceneManagerImpl::ActiveSceneBuildIndex() const { return world_.activeScene().buildIndex; }

// ---------------------------------------------------------------- what to load

SceneManagerImpl::Target SceneManagerImpl::ByIndex(int buildIndex) const {
  Target t;
  t.buildIndex = buildIndex;
  // With 3 scenes listed, 0 to 2 pass and 3 is refused. The message travels in the Target, so a
  // direct load logs it at once and a background load in its turn.
  if (buildIndex < 0 || buildIndex >= SceneCount()) {
    t.error = "no scene with build index " + std::to_string(buildIndex) + " (build.json lists " +
              std::to_string(SceneCount()) + ")";
    return t;
  }
  const std::string& entry = buildList_[static_cast<size_t>(buildIndex)];
  std::string why;
  if (!templates_->content().Resolve(entry, t.file, why)) {
    t.error = "build.json: scenes[" + std::to_string(buildIndex) + "]: " + why;
    return t;
  }
  t.name = t.file.stem().string();
  return t;
}

// Sets no error: a missing file shows up when it is read. List entries that do not resolve are
// passed over, and the first match gives the index.
SceneManagerImpl::Target SceneManagerImpl::ByFile(const fs::path& file) const {
  Target t;
  t.file = file;
  t.name = file.stem().string();
  for (size_t i = 0; i < buildList_.size(); ++i) {
    fs::path listed;
    std::string why;
    if (templates_->content().Resolve(buildList_[i], listed, why) && SameFile(listed, file)) {
      t.buildIndex = static_cast<int>(i);
      break;
    }
  }
  return t;
}

// ---------------------------------------------------------------- loading at once

bool SceneManagerImpl::LoadScene(int buildIndex) { return LoadNow(ByIndex(buildIndex)); }

bool SceneManagerImpl::LoadSceneFile(const fs::path& file) { return LoadNow(ByFile(file)); }

// Reads and builds on the calling thread. Inside a frame, true means the scene is built and
// waiting for EndFrame, not that it is active yet.
bool SceneManagerImpl::LoadNow(const Target& target) {
  if (!target.error.empty()) {
    Log::Error(target.error);
    return false;
  }
  PlanResult read = ReadScenePlan(target.file, templates_->content().DisplayName(target.file), *templates_);
  return Place(target, read, inFrame_);
}

bool SceneManagerImpl::Place(const Target& target, PlanResult& read, bool deferred) {
  if (!read.plan) {
    Log::Error(read.error);
    return false;
  }
  SceneLoadResult built = BuildScenePlan(*read.plan);
  // The objects are made, so the plan's memory is released before the scenes are swapped.
  read.plan.reset();
  if (!built.ok()) {
    Log::Error(built.error);
    return false;
  }
  if (deferred) {
    deferred_.push_back({target.name, target.buildIndex, std::move(built.roots)});
  } else {
    world_.ReplaceActiveScene(target.name, target.buildIndex, std::move(built.roots));
  }
  return true;
}

// ---------------------------------------------------------------- loading in the background

std::shared_ptr<AsyncLoad> SceneManagerImpl::LoadSceneAsync(int buildIndex) { return Start(ByIndex(buildIndex)); }

std::shared_ptr<AsyncLoad> SceneManagerImpl::LoadSceneFileAsync(const fs::path& file) { return Start(ByFile(file)); }

// A target with an error is queued without a read, so its failure still comes in request order.
std::shared_ptr<AsyncLoad> SceneManagerImpl::Start(Target target) {
  auto owned = std::make_unique<Job>();
  Job& job = *owned;
  job.state = std::make_shared<SceneLoadState>();
  job.target = std::move(target);
  if (job.target.error.empty()) {
    // Only reading and parsing leave the main thread: objects take handles,
    // and the handle table is the main thread's.
    auto read = [templates = templates_.get(), file = job.target.file,
                 display = templates_->content().DisplayName(job.target.file),
                 state = job.state] { return ReadScenePlan(file, display, *templates, &state->progressValue); };
#ifdef __EMSCRIPTEN__
    // The browser build has no threads: read on the main thread when the load's turn comes.
    job.reading = std::async(std::launch::deferred, std::move(read));
#else
    try {
      job.reading = std::async(std::launch::async, std::move(read));
    } catch (const std::system_error&) {
      // No thread to be had: read on the main thread when the load's turn comes.
      job.reading = std::async(std::launch::deferred, std::move(read));
    }
#endif
  }
  // Copied out before the queue takes the job, which Finish later destroys.
  std::shared_ptr<AsyncLoad> handle = job.state;
  jobs_.push_back(std::move(owned));
  return handle;
}

void SceneManagerImpl::PollInput(World&) {
  inFrame_ = true;
  while (!jobs_.empty()) {
    Job& job = *jobs_.front();
    if (!job.target.error.empty()) {  // no such scene: fails in its turn
      Log::Error(job.target.error);
      Finish(job, false);
      // A failure does not use up the frame: the loop goes on to the next job.
      continue;
    }
    if (waitForReads) job.reading.wait();
    // A deferred read that has not run reports deferred, not ready, so the test is against
    // timeout. Such a read then runs inside get().
    const bool ready = job.reading.wait_for(std::chrono::seconds(0)) != std::future_status::timeout;
    // If frame 10 first sees the read finished, frame 11 places it. A job behind it starts its own
    // check once it reaches the front, so it is seen in frame 12 and placed in frame 13.
    if (!job.seenReady) {
      job.seenReady = ready;
      return;  // placed next frame at the earliest
    }
    PlanResult read = job.reading.get();
    // Not deferred although inFrame_ is set: this is the input step, where the swap may happen
    // directly.
    const bool placed = Place(job.target, read, false);
    Finish(job, placed);
    if (placed) return;  // one new scene per frame
  }
}

// The job must be the front one; popping it destroys it, so callers may not use their reference
// afterwards. done is stored last, so whoever sees it true also sees the final progress and failed
// values.
void SceneManagerImpl::Finish(Job& job, bool ok) {
  if (ok) {
    job.state->progressValue.store(1.0f);
  } else {
    job.state->failed.store(true);
  }
  job.state->done.store(true);
  jobs_.pop_front();
}

void SceneManagerImpl::EndFrame(World&) {
  // Cleared before the placements, so a load requested while they run is placed directly instead
  // of being parked.
  inFrame_ = false;
  // Synchronous loads asked for during the frame, now that no hook is running.
  std::vector<Placement> due = std::move(deferred_);
  // A moved-from vector has unspecified contents, so it is emptied explicitly.
  deferred_.clear();
  // Placed in request order, so of several loads in one frame the last one stays active.
  for (Placement& p : due) world_.ReplaceActiveScene(std::move(p.name), p.buildIndex, std::move(p.roots));
}

// ---------------------------------------------------------------- resources

const SceneObject* SceneManagerImpl::LoadResource(std::string_view name) {
  // Repeated calls return the same original. Failures are not stored, so a later call tries again.
  if (auto it = resources_.find(std::string(name)); it != resources_.end()) return it->second.get();
  TemplateLookup found = templates_->FindTemplate(name);
  if (!found.plan) {
    Log::Error(found.error);
    return nullptr;
  }
  SceneLoadResult built = BuildScenePlan(*found.plan);
  if (!built.ok()) {
    Log::Error(built.error);
    return nullptr;
  }
  // Kept off-scene: never active, so its behaviours never wake; copies do.
  auto& slot = resources_[std::string(name)];
  // A template's plan has exactly one root, so front() is the whole tree.
  slot = std::move(built.roots.front());
  // The map owns the object through a pointer, so the returned address survives later insertions.
  return slot.get();
}

SceneObject* SceneManagerImpl::Instantiate(std::string_view resourceName, SceneObject* parent) {
  const SceneObject* original = LoadResource(resourceName);
  // A null original has already been logged by LoadResource.
  return original ? world_.Instantiate(*original, parent) : nullptr;
}

}  // namespace hd
