#pragma once
// Runs of the hoverdig program in a test's own folder, and what they leave.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "app/Options.h"
#include "app/Runner.h"
#include "core/Log.h"
#include "platform/store/PrefsStores.h"

namespace hd {

class AppRunFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    dir = std::filesystem::temp_directory_path() /
          ("hoverdig-run-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  void TearDown() override {
    std::filesystem::remove_all(dir);
    Log::SetEcho(true);
  }

  std::string Path(const std::string& name) const { return (dir / name).string(); }

  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  void Write(const std::string& name, const std::string& text) const {
    std::ofstream(dir / name, std::ios::binary | std::ios::trunc) << text;
  }

  // Runs the program (the built-in content) and returns its exit code.
  static int Run(Options o) {
    o.contentDir = HD_CONTENT_DIR;
    return RunGame(o);
  }

  // Every key of a save file and its value.
  static std::map<std::string, int32_t> Save(const std::string& path) {
    std::unique_ptr<PrefsStore> store = OpenPrefsStore(path);
    std::map<std::string, int32_t> out;
    for (const auto& [key, value] : store->All()) out[key] = value;
    return out;
  }

  std::filesystem::path dir;
};

}  // namespace hd
