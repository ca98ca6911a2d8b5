// A headless game with every service installed as the program does, a
// fixture scene (tests/scenes/bot) or the real boot scene, and the bot.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "app/Options.h"
#include "app/Services.h"
#include "bot/Bot.h"
#include "core/Log.h"
#include "core/SceneObject.h"
#include "core/Startup.h"
#include "core/World.h"
#include "digsite/Tile.h"
#include "platform/scene/SceneManagerImpl.h"

namespace hd::test {

class BotRun {
 public:
  static constexpr float kFrame = 1.0f / 60;

  // `preset` fills the save store before anything is loaded.
  explicit BotRun(const std::string& fixture, const std::function<void(PrefsStore&)>& preset = {},
                  BotSettings settings = {}) {
    Log::SetEcho(false);
    Log::Clear();
    Options o;
    o.headless = true;
    o.memoryStore = true;
    o.contentDir = HD_CONTENT_DIR;
    std::string error;
    ok = InstallServices(world, o, services, error);
    EXPECT_TRUE(ok) << error;
    if (preset) preset(world.prefs());
    Startup::RunAll(world);
    const bool loaded = services.scenes->LoadSceneFile(std::string(HD_TESTS_DIR) + "/scenes/bot/" + fixture);
    EXPECT_TRUE(loaded) << Errors();
    ok = ok && loaded;
    bot = std::make_unique<Bot>(world, settings);
  }
  ~BotRun() {
    bot.reset();
    services.scenes.reset();
  }

  // Plays until `stop` holds (checked after every frame) or `seconds` of
  // game time have passed; true when `stop` ended it.
  bool PlayUntil(double seconds, const std::function<bool()>& stop) {
    const double end = world.time() + seconds;
    while (world.time() < end) {
      bot->BeforeFrame();
      world.Tick(kFrame);
      if (stop()) return true;
    }
    return false;
  }

  // Plays until the machine has been parked in a shop (its stick taken away
  // after the first two seconds) and has driven out again.
  bool PlayThroughAShopVisit(double seconds) {
    const Sight& sight = bot->sight();
    bool wasIn = false;
    return PlayUntil(seconds, [&] {
      wasIn = wasIn || (sight.hasMachine && !sight.stickLive && world.time() > 2);
      return wasIn && sight.stickLive;
    });
  }

  Tile* TileNamed(const std::string& id) const {
    for (Tile* t : world.FindAll<Tile>(true))
      if (t->object()->name == id) return t;
    return nullptr;
  }

  static std::string Errors() {
    std::string out;
    for (const std::string& e : Log::Lines(LogLevel::Error)) out += e + "\n";
    return out;
  }

  World world;
  GameServices services;
  std::unique_ptr<Bot> bot;
  bool ok = false;
};

}  // namespace hd::test
