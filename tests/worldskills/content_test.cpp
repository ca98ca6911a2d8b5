// The skills and the cutscene as the tutorial and every level carry
// them: the dispatcher's three skills wired to the machine and their
// objects, a bomb that finds only tiles and gates and waits to be clear of
// the machine, a sonar that hears pick-ups and tiles, outlines on the
// pick-ups, and one cutscene that plays when the level opens and leaves the
// camera as it found it.
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>

#include "camera/CameraRig.h"
#include "camera/Cutscene.h"
#include "core/CameraBrain.h"
#include "core/Log.h"
#include "core/OutlineHighlight.h"
#include "core/UiImage.h"
#include "core/VirtualCamera.h"
#include "core/World.h"
#include "digsite/Gate.h"
#include "digsite/Tile.h"
#include "machine/RigidPlayerController.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/audio/InstallAudio.h"
#include "platform/input/InstallInput.h"
#include "platform/physics/InstallPhysics.h"
#include "platform/scene/SceneManagerImpl.h"
#include "platform/store/PrefsStores.h"
#include "platform/ui/UiSystem.h"
#include "platform/vcam/VirtualCameras.h"
#include "rewards/Pickable.h"
#include "skills/SkillKeys.h"
#include "skills/SkillListener.h"
#include "util/CustomTrigger.h"
#include "worldskills/Bomb.h"
#include "worldskills/BombSkill.h"
#include "worldskills/HighDigSkill.h"
#include "worldskills/RadarSkill.h"
#include "worldskills/Sonar.h"

namespace hd {
namespace {

// Loads the game's real scenes by build index and checks how their skills, layers and cutscene are
// wired. A Level sets up a world with its platform systems, loads one scene and runs one frame, so
// the tests see objects that have already had a tick. The first test compares references and layer
// masks gathered from the scene itself; the second keeps ticking and watches the camera. The log
// is shared by the whole process and cleared for each Level, so what Lines returns belongs to that
// level alone.
std::string Lines(LogLevel level) {
  std::string out;
  for (const std::string& e : Log::Lines(level)) out += e + "\n";
  return out;
}

struct Level {
  explicit Level(int buildIndex) {
    Log::SetEcho(false);
    Log::Clear();
    // A new store in memory for each level, so no saved progress carries over from another level
    // or a real game.
    world.SetPrefs(std::make_shared<MemoryPrefsStore>());
    world.SetScreenSize({1280, 720});
    // The systems go in before the scene is loaded, so that components waking during the load find
    // them in place.
    InstallInput(world);
    InstallUi(world);
    InstallPhysics(world);
    InstallAudio(world, false);
    InstallAnimation(world);
    InstallVirtualCameras(world);
    scenes = std::make_unique<SceneManagerImpl>(HD_CONTENT_DIR, world);
    // Kept for the test to assert on, since a fatal assertion cannot be used in a constructor.
    loaded = scenes->LoadScene(buildIndex);
    world.Tick(1 / 60.f);
  }
  // The manager was built on the world, so it goes while the world still exists.
  ~Level() { scenes.reset(); }
  template <class T>
  T* One() {
    const auto all = world.FindAll<T>(true);
    // Not fatal: with several matches the test fails but goes on with the first, and with none it
    // gets null, which callers must check before use.
    EXPECT_EQ(all.size(), 1u) << typeid(T).name();
    return all.empty() ? nullptr : all.front();
  }

  World world;
  std::unique_ptr<SceneManagerImpl> scenes;
  bool loaded = false;
};

// Joins the layer bits: objects on layers 9 and 10 give 512 + 1024 = 1536. An empty list gives 0.
uint32_t LayersOf(const std::vector<SceneObject*>& objects) {
  uint32_t mask = 0;
  for (const SceneObject* o : objects) mask |= o->layerBit();
  return mask;
}

template <class T>
std::vector<SceneObject*> ObjectsOf(World& world) {
  std::vector<SceneObject*> out;
  for (T* t : world.FindAll<T>(true)) out.push_back(t->object());
  return out;
}

TEST(SkillsContentTest, EachLevelCarriesTheThreeSkillsWiredToItsMachineAndOneCutscene) {
  // Each round loads a fresh world. A failed ASSERT leaves the whole test, so the levels after it
  // are not checked in that run.
  for (const int buildIndex : {1, 2, 3, 4}) {
    SCOPED_TRACE(buildIndex);
    Level level(buildIndex);
    ASSERT_TRUE(level.loaded) << Lines(LogLevel::Error);
    // Comparing the text instead of a count makes a failure print the messages themselves.
    EXPECT_EQ(Lines(LogLevel::Error), "");
    EXPECT_EQ(Lines(LogLevel::Warning), "");
    const RigidPlayerController* controller = level.One<RigidPlayerController>();
    ASSERT_NE(controller, nullptr);
    // The one object that the skills, the sonar and the radar camera must all refer to.
    const SceneObject* machine = controller->object();

    SkillListener* listener = SkillListener::instance.Get();
    ASSERT_NE(listener, nullptr);
    ASSERT_EQ(listener->skills.size(), 3u);
    auto* bombSkill = level.One<BombSkill>();
    auto* radar = level.One<RadarSkill>();
    auto* highDig = level.One<HighDigSkill>();
    ASSERT_TRUE(bombSkill && radar && highDig);
    EXPECT_EQ(bombSkill->skill_id, SkillKeys::Bomb_Skill);
    EXPECT_EQ(radar->skill_id, SkillKeys::Radar_Skill);
    EXPECT_EQ(highDig->skill_id, SkillKeys::DigSpeed_Skill);
    // The bomb truncates its duration to a number of flashes, so anything below 1 would explode on
    // first contact without a countdown.
    EXPECT_GE(bombSkill->skillDuration, 1);
    EXPECT_GT(radar->skillDuration, 0);
    EXPECT_GT(highDig->skillDuration, 0);
    EXPECT_EQ(bombSkill->playerTransform.Get(), machine);
    EXPECT_EQ(highDig->playerTransform.Get(), machine);

    // The bomb finds tiles and gates, nothing else, and waits to be clear of the machine.
    ASSERT_TRUE(bombSkill->bombPrefab);
    const Bomb* bomb = bombSkill->bombPrefab->GetComponent<Bomb>();
    ASSERT_NE(bomb, nullptr);
    EXPECT_TRUE(bombSkill->bombPrefab->GetComponent<PhysicsBody>());
    EXPECT_TRUE(bombSkill->bombPrefab->GetComponent<SphereCollider>());
    EXPECT_FALSE(bomb->meshRenderers.empty());
    EXPECT_TRUE(bomb->bombEffect);
    EXPECT_GT(bomb->radius, 0);
    // The expected masks come from the objects in the scene, so moving tiles to another layer
    // without updating the bomb fails here.
    const uint32_t tiles = LayersOf(ObjectsOf<Tile>(level.world));
    const uint32_t gates = LayersOf(ObjectsOf<Gate>(level.world));
    // Two empty masks would compare equal below and prove nothing.
    EXPECT_NE(tiles, 0u);
    EXPECT_NE(gates, 0u);
    EXPECT_EQ(bomb->destructableMask, tiles | gates);
    EXPECT_NE(bomb->throwerLayers & machine->layerBit(), 0u);

    // The sonar hears the pick-ups and the tiles; every pick-up has an outline to show.
    Sonar* sonar = radar->sonar.Get();
    ASSERT_NE(sonar, nullptr);
    EXPECT_EQ(sonar->playerTransform.Get(), machine);
    ASSERT_TRUE(sonar->sonarTrigger);
    const std::vector<SceneObject*> pickups = ObjectsOf<Pickable>(level.world);
    ASSERT_FALSE(pickups.empty());
    // Every tile layer must be in the trigger's mask; testing for a non-zero overlap would pass
    // with just one of several. Unlike the bomb's mask, this one may hold further layers, though
    // not the machine's.
    EXPECT_EQ(sonar->sonarTrigger->layers & tiles, tiles);
    EXPECT_EQ(sonar->sonarTrigger->layers & LayersOf(pickups), LayersOf(pickups));
    EXPECT_EQ(sonar->sonarTrigger->layers & machine->layerBit(), 0u);
    EXPECT_GT(sonar->durationToMaxScale, 0);
    for (const SceneObject* p : pickups) {
      const OutlineHighlight* outline = p->GetComponent<OutlineHighlight>();
      ASSERT_NE(outline, nullptr) << p->name;
      // The outline has to be there but switched off, or pick-ups would be marked before any scan.
      EXPECT_FALSE(outline->enabled()) << p->name;
    }
    ASSERT_TRUE(radar->radarCamera);
    EXPECT_EQ(radar->radarCamera->follow.Get(), machine);

    ASSERT_TRUE(highDig->skillTimerObject && highDig->skillTimerImage);
    // Hidden until the skill needs it.
    EXPECT_FALSE(highDig->skillTimerObject->activeSelf());

    // One cutscene, handing back to the play camera.
    const Cutscene* cutscene = level.One<Cutscene>();
    ASSERT_NE(cutscene, nullptr);
    ASSERT_TRUE(CameraRig::Instance);
    EXPECT_TRUE(cutscene->cutsceneVCam);
    // The same camera object as the rig starts with, so play resumes on the view it would have had
    // without a cutscene.
    EXPECT_EQ(cutscene->afterCutsceneVCam.Get(), CameraRig::Instance->initialCam.Get());
  }
}

TEST(SkillsContentTest, TheCutscenePlaysOnceWhenTheLevelOpensAndLeavesTheCameraAsItWas) {
  Level level(2);
  ASSERT_TRUE(level.loaded) << Lines(LogLevel::Error);
  const Cutscene* cutscene = level.One<Cutscene>();
  CameraRig* rig = CameraRig::Instance.Get();
  ASSERT_TRUE(cutscene && rig && rig->CamBrain);
  bool shown = false;
  int plays = 0;
  bool playing = false;
  // 480 frames, or 8 s: the cutscene has to be over by then, as the checks below expect it
  // stopped.
  for (int i = 0; i < 60 * 8; ++i) {
    level.world.Tick(1 / 60.f);
    shown = shown || rig->GetActiveVCam() == cutscene->cutsceneVCam.Get();
    // Counts changes from not playing to playing, so a long run counts once and a restart would
    // make 2. Since playing starts false, a cutscene already begun in the Level's own first frame
    // is counted too.
    if (cutscene->IsPlaying() && !playing) ++plays;
    playing = cutscene->IsPlaying();
  }
  EXPECT_TRUE(shown);
  EXPECT_EQ(plays, 1);
  EXPECT_FALSE(playing);
  // Both the active camera and the blend style are checked, as a cutscene could hand back the one
  // and leave the other changed.
  EXPECT_EQ(rig->GetActiveVCam(), rig->initialCam.Get());
  EXPECT_EQ(rig->CamBrain->defaultBlendStyle, CameraBlendStyle::EaseInOut);
  EXPECT_EQ(Lines(LogLevel::Error), "");
}

}  // namespace
}  // namespace hd
