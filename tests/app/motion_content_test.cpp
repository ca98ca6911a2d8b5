// The motion content as the game runs it, with every service: travellers,
// floats, the fading billboard and museum in the levels, the loading dots,
// the play screen fitted to a --safe-area, and the mover sample driven by
// its script.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "app/InputScript.h"
#include "app/Services.h"
#include "core/Input.h"
#include "core/Log.h"
#include "core/MeshRenderer.h"
#include "core/Physics.h"
#include "core/RectTransform.h"
#include "core/Startup.h"
#include "core/TextLabel.h"
#include "core/UiPanelGroup.h"
#include "core/World.h"
#include "machine/PlayerController.h"
#include "platform/scene/SceneManagerImpl.h"
#include "shell/LevelManager.h"
#include "util/DotsAnimation.h"
#include "util/FadebleObject.h"
#include "util/FloatingAnimation.h"
#include "util/RotationEaseAnimation.h"
#include "util/SafeAreaManager.h"
#include "util/SplineWalker.h"

namespace hd {
namespace {

using Mode = SplineWalker::SplineWalkerMode;

// The game's world and services, as the program sets them up headless.
struct Game {
  explicit Game(std::optional<std::array<float, 4>> safeArea = std::nullopt) {
    Log::SetEcho(false);
    Log::Clear();
    Options o;
    o.headless = true;
    o.memoryStore = true;
    o.contentDir = HD_CONTENT_DIR;
    o.safeArea = safeArea;
    std::string error;
    EXPECT_TRUE(InstallServices(world, o, services, error)) << error;
    Startup::RunAll(world);
  }
  ~Game() { Log::SetEcho(true); }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) world.Tick(1 / 60.f);
  }
  World world;
  GameServices services;
};

std::string Lines(LogLevel level) {
  std::string out;
  for (const std::string& l : Log::Lines(level)) out += l + "\n";
  return out;
}

TEST(MotionContent, EveryLevelHasTravellersFloatingPiecesAndAMovingHub) {
  for (int scene : {1, 2, 3, 4}) {
    Game game;
    ASSERT_TRUE(game.services.scenes->LoadScene(scene)) << Lines(LogLevel::Error);
    game.Run(1);
    // The hub's decoration moves too: the store's gem spins, the shop's
    // hammer sign rocks, and the plaza's trees do not all stand at one size.
    SceneObject* gem = game.world.Find("SignGem");
    ASSERT_NE(gem, nullptr) << scene;
    SceneObject* sign = nullptr;
    for (RotationEaseAnimation* r : game.world.FindAll<RotationEaseAnimation>())
      if (r->object()->name == "Sign") sign = r->object();
    ASSERT_NE(sign, nullptr) << scene;
    const Quat gemTurn = gem->rotation(), signTurn = sign->rotation();
    std::set<float> treeSizes;
    for (const char* tree : {"Tree0", "Tree1", "Tree2", "Tree3", "Tree4", "Tree5"})
      treeSizes.insert(game.world.Find(tree)->localScale().y);
    EXPECT_GT(treeSizes.size(), 1u) << scene;
    std::map<Mode, SplineWalker*> walkers;
    for (SplineWalker* w : game.world.FindAll<SplineWalker>()) walkers[w->mode] = w;
    ASSERT_TRUE(walkers.count(Mode::Loop) && walkers.count(Mode::PingPong)) << scene;
    std::vector<FloatingAnimation*> floats = game.world.FindAll<FloatingAnimation>();
    ASSERT_FALSE(floats.empty());
    std::vector<Vec3> before;
    for (const auto& [mode, w] : walkers) before.push_back(w->object()->position());
    std::vector<Vec3> floatsBefore;
    for (FloatingAnimation* f : floats) floatsBefore.push_back(f->object()->localPosition());

    game.Run(60);
    size_t i = 0;
    for (const auto& [mode, w] : walkers) {
      EXPECT_GT((w->object()->position() - before[i++]).Length(), 0.5f) << scene << " mode " << static_cast<int>(mode);
      EXPECT_TRUE(w->canMove);
    }
    // The pieces of a pick-up hidden in a standing tile sleep (switched off)
    // until it is seen; every other piece floats.
    size_t awake = 0;
    for (size_t n = 0; n < floats.size(); ++n) {
      const float moved = (floats[n]->object()->localPosition() - floatsBefore[n]).Length();
      if (floats[n]->isActiveAndEnabled()) {
        ++awake;
        EXPECT_GT(moved, 0.01f) << scene << " " << floats[n]->object()->name;
      } else {
        EXPECT_EQ(moved, 0.0f) << scene << " " << floats[n]->object()->name;
      }
    }
    EXPECT_GT(awake, 0u) << scene;
    EXPECT_NE(gem->rotation(), gemTurn) << scene;
    EXPECT_NE(sign->rotation(), signTurn) << scene;
    EXPECT_EQ(Log::Count(LogLevel::Error), 0u) << Lines(LogLevel::Error);
    EXPECT_EQ(Log::Count(LogLevel::Warning), 0u) << Lines(LogLevel::Warning);
  }
}

TEST(MotionContent, TheBillboardFadesWhileTheMachineIsBehindIt) {
  Game game;
  ASSERT_TRUE(game.services.scenes->LoadScene(2));
  game.Run(2);
  SceneObject* billboard = game.world.Find("Billboard");
  ASSERT_TRUE(billboard);
  std::vector<FadebleObject*> fades = billboard->GetComponentsInChildren<FadebleObject>();
  ASSERT_EQ(fades.size(), 2u);
  SceneObject* machine = game.world.FindWithTag("Player");
  ASSERT_TRUE(machine);
  const Vec3 start = machine->position();
  auto faded = [&] {
    for (FadebleObject* f : fades) {
      const std::string& expected = f->isFaded ? f->fadedMaterial : f->normalMaterial;
      for (const Ref<MeshRenderer>& r : f->meshRenderers) EXPECT_EQ(r->sharedMaterial()->name, expected);
    }
    return fades[0]->isFaded && fades[1]->isFaded;
  };
  EXPECT_FALSE(faded());  // the machine starts clear of it

  // Behind it, as seen from the camera: further from the camera than the board.
  const SceneObject* volume = game.world.Find("FadeVolume");
  ASSERT_TRUE(volume);
  machine->SetPosition(volume->position() + Vec3{0, start.y, 0});
  game.Run(3);
  EXPECT_TRUE(faded());
  EXPECT_GT(machine->position().z, billboard->position().z);
  machine->SetPosition(start);
  game.Run(3);
  EXPECT_FALSE(fades[0]->isFaded);
  EXPECT_FALSE(fades[1]->isFaded);
  faded();
}

TEST(MotionContent, TheMuseumTurnsSeeThroughWhileTheMachineIsNorthOfIt) {
  // There the play camera looks at the machine through the museum's roof.
  Game game;
  ASSERT_TRUE(game.services.scenes->LoadScene(2));
  game.Run(2);
  SceneObject* museum = game.world.Find("Museum");
  const SceneObject* volume = game.world.Find("MuseumFadeVolume");
  SceneObject* machine = game.world.FindWithTag("Player");
  ASSERT_TRUE(museum && volume && machine);
  std::vector<FadebleObject*> fades = museum->GetComponentsInChildren<FadebleObject>();
  ASSERT_EQ(fades.size(), 3u);  // walls, roof, gilding
  auto seen = [&](bool faded) {
    for (FadebleObject* f : fades) {
      EXPECT_EQ(f->isFaded, faded);
      for (const Ref<MeshRenderer>& r : f->meshRenderers)
        EXPECT_EQ(r->sharedMaterial()->name, faded ? f->fadedMaterial : f->normalMaterial);
    }
  };
  seen(false);
  const Vec3 start = machine->position();
  machine->SetPosition(volume->position() + Vec3{0, start.y, 0});
  game.Run(3);
  EXPECT_GT(machine->position().z, museum->position().z);
  seen(true);
  machine->SetPosition(start);
  game.Run(3);
  seen(false);
  EXPECT_EQ(Log::Lines(LogLevel::Error).size(), 0u);
}

TEST(MotionContent, TheLoadingDotsTickWhileALevelLoads) {
  Game game;
  ASSERT_TRUE(game.services.scenes->LoadScene(0));  // the boot scene loads the tutorial
  LevelManager* levels = LevelManager::Instance.Get();
  ASSERT_TRUE(levels);
  UiPanelGroup* screen = levels->loadingScreenUIEG.Get();
  ASSERT_TRUE(screen);
  DotsAnimation* dots = screen->object()->GetComponentInChildren<DotsAnimation>(true);
  ASSERT_TRUE(dots && dots->dotsText);
  std::vector<std::string> shown;
  for (int f = 0; f < 120 && game.world.activeScene().buildIndex != 1; ++f) {
    game.Run(1);
    if (dots->isActiveAndEnabled() && (shown.empty() || shown.back() != dots->dotsText->text))
      shown.push_back(dots->dotsText->text);
  }
  EXPECT_EQ(game.world.activeScene().buildIndex, 1);
  // Half a second behind the screen at least: ".", "..", "..." at a quarter second each.
  ASSERT_GE(shown.size(), 2u);
  EXPECT_EQ(shown[0], ".");
  EXPECT_EQ(shown[1], "..");
  game.Run(60);
  EXPECT_FALSE(screen->Visible());
}

TEST(MotionContent, TheSafeAreaOptionFitsThePlayScreen) {
  // A landscape phone's notch on the left: 100 of 1280 pixels kept clear.
  const struct {
    std::optional<std::array<float, 4>> option;
    Vec2 min;
  } cases[] = {{std::nullopt, {0, 0}}, {std::array<float, 4>{100, 0, 1180, 720}, {100 / 1280.f, 0}}};
  float gaugeLeft[2] = {};
  for (size_t i = 0; i < std::size(cases); ++i) {
    const auto& c = cases[i];
    Game game(c.option);
    ASSERT_TRUE(game.services.scenes->LoadScene(2));
    game.Run(2);
    std::vector<SafeAreaManager*> fits = game.world.FindAll<SafeAreaManager>();
    EXPECT_EQ(fits.size(), 3u);  // the HUD, the stick and the skill UI
    for (SafeAreaManager* fit : fits)
      for (const Ref<RectTransform>& r : fit->safeAreaTransforms) {
        ASSERT_TRUE(r);
        EXPECT_NEAR(r->anchorMin.x, c.min.x, 1e-6f) << r->object()->name;
        EXPECT_NEAR(r->anchorMin.y, c.min.y, 1e-6f);
        EXPECT_EQ(r->anchorMax, (Vec2{1, 1}));
      }
    gaugeLeft[i] = game.world.Find("FuelGauge")->GetComponent<RectTransform>()->GetScreenRect().x;
  }
  // The fuel gauge keeps its place in the corner, now the safe area's.
  EXPECT_NEAR(gaugeLeft[1] - gaugeLeft[0], 100, 1.0f);
}

TEST(MotionContent, TheMoverSampleDrivesAlongTheWorldAxesAtThreeUnitsASecond) {
  Game game;
  ASSERT_TRUE(game.services.scenes->LoadSceneFile(std::string(HD_CONTENT_DIR) + "/samples/mover_demo.json"))
      << Lines(LogLevel::Error);
  const InputScript script = LoadInputScript(std::string(HD_CONTENT_DIR) + "/input/mover_demo.txt");
  ASSERT_EQ(script.error, "");
  PlayerController* mover = game.world.FindFirst<PlayerController>();
  ASSERT_TRUE(mover);
  Input* input = game.world.Get<Input>();
  std::map<int, Vec3> at;
  size_t next = 0;
  for (int f = 0; f < 240; ++f) {
    while (next < script.events.size() && script.events[next].frame <= f) {
      const ScriptEvent& e = script.events[next++];
      if (e.kind == ScriptEvent::Kind::Down) input->FeedPointerDown(e.position);
      if (e.kind == ScriptEvent::Kind::Move) input->FeedPointerMove(e.position);
      if (e.kind == ScriptEvent::Kind::Up) input->FeedPointerUp();
    }
    game.world.Tick(1 / 60.f);
    at[f] = mover->controlledRigidBody->object()->position();
  }
  // A second of full right deflection, then one of full up, each well inside its hold.
  const Vec3 right = at[100] - at[40];
  EXPECT_NEAR(right.x, 3, 0.07f);
  EXPECT_NEAR(right.z, 0, 1e-3f);
  const Vec3 up = at[210] - at[150];
  EXPECT_NEAR(up.x, 0, 1e-3f);
  EXPECT_NEAR(up.z, 3, 0.07f);
  EXPECT_NEAR(at[239].y, at[0].y, 1e-3f);  // no height gained or lost
  EXPECT_FALSE(mover->IsMoving());         // the stick let go
  EXPECT_EQ(Log::Count(LogLevel::Error), 0u) << Lines(LogLevel::Error);
}

}  // namespace
}  // namespace hd
