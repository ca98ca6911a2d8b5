#pragma once
// What the fuzz targets share: a scratch file for readers that take a path,
// and a headless game world made the way the app makes one.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>

#include "app/Options.h"
#include "app/Services.h"
#include "core/Log.h"
#include "core/World.h"
#include "platform/store/PrefsStores.h"

namespace hd::fuzz {

// A folder of this process's own under the temp folder, made on first use
// and removed at exit (a crash leaves it, input and all, for a look).
inline const std::filesystem::path& ScratchDir() {
  struct Scratch {
    std::filesystem::path path;
    Scratch() : path(std::filesystem::temp_directory_path() / ("hoverdig-fuzz-" + std::to_string(::getpid()))) {
      std::filesystem::create_directories(path);
    }
    ~Scratch() {
      std::error_code ec;
      std::filesystem::remove_all(path, ec);
    }
  };
  static const Scratch scratch;
  return scratch.path;
}

// Writes the input to `name` in the scratch folder and returns its path.
inline std::string WriteScratch(const std::string& name, const uint8_t* data, size_t size) {
  const std::filesystem::path path = ScratchDir() / name;
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  return path.string();
}

// An empty save/ folder in the scratch folder, for a fresh save file.
inline void ClearScratchSave() {
  std::error_code ec;
  std::filesystem::remove_all(ScratchDir() / "save", ec);
}

// What the game does with a save file: opens it (a bad one is moved aside),
// reads every key, writes, flushes, and opens it again.
inline void ExerciseSave(const std::string& path) {
  {
    std::unique_ptr<PrefsStore> store = OpenPrefsStore(path);
    int64_t sum = 0;
    for (const auto& [key, value] : store->All()) sum += value + static_cast<int64_t>(key.size());
    store->Set("CURRENT_LEVEL", static_cast<int32_t>(sum));
    store->Delete("TILE_0");
    store->Flush();
  }
  std::unique_ptr<PrefsStore> again = OpenPrefsStore(path);
  (void)again->Get("CURRENT_LEVEL");
}

// The log keeps lines for reports; a fuzz run wants neither echo nor growth.
inline void QuietLog() {
  Log::SetEcho(false);
  Log::Clear();
}

// A headless world with every service the game runs on and the game's own
// content, on a memory store unless one is given.
struct GameWorld {
  World world;
  GameServices services;
  bool ok = false;

  explicit GameWorld(std::shared_ptr<PrefsStore> prefs = nullptr, std::string contentDir = HD_CONTENT_DIR) {
    Options options;
    options.headless = true;
    options.memoryStore = true;
    options.contentDir = std::move(contentDir);
    std::string error;
    ok = InstallServices(world, options, services, error);
    if (prefs) world.SetPrefs(std::move(prefs));
  }
  ~GameWorld() { services.scenes.reset(); }  // before the world, as the app does

  void Run(int frames) {
    for (int i = 0; i < frames; ++i) world.Tick(1.0f / 60.0f);
  }

  // Back to an empty world with an empty store, services kept: making the
  // services anew for every input would cost more than the input itself.
  void Reset() {
    world.ReplaceActiveScene("empty", -1, {});
    std::vector<SceneObject*> kept;
    for (const auto& root : world.persistentScene().roots()) kept.push_back(root.get());
    for (SceneObject* root : kept) world.DestroyImmediate(root);
    world.SetPrefs(std::make_shared<MemoryPrefsStore>());
  }
};

// A content folder of the scratch dir holding a copy of the game's
// templates, so that a fuzzed scene, template or build list can sit beside
// them (the loader reads nothing outside its content folder).
inline const std::filesystem::path& ScratchContent() {
  static const std::filesystem::path dir = [] {
    const std::filesystem::path d = ScratchDir() / "content";
    std::filesystem::create_directories(d / "scenes");
    std::filesystem::copy(std::filesystem::path(HD_CONTENT_DIR) / "resources", d / "resources",
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    std::filesystem::copy(std::filesystem::path(HD_CONTENT_DIR) / "scenes", d / "scenes",
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    std::ofstream(d / "build.json") << "{ \"scenes\": [ \"scenes/fuzzed.json\" ] }";
    return d;
  }();
  return dir;
}

}  // namespace hd::fuzz
