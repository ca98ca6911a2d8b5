// The museum: placing delivered bones one by one, the counter, the layers
// and fans, the next-level button and the celebration, the restore from the
// store, and bones past the target or past the lists.
#include "HubFixture.h"

#include "core/ParticleEffect.h"
#include "core/VirtualCamera.h"
#include "hub/Fan.h"
#include "hub/MuseumManager.h"
#include "machine/InputManager.h"

namespace hd::test {
namespace {

class MuseumTest : public ::testing::Test, public HubWorld {
 protected:
  // A museum of `target` bones with `layers` layers of two parts and
  // `fanGroups` groups of one fan each; made as its scene would make it.
  void Make(int target, int layers, int fanGroups) {
    MakeLevel();
    SceneObject* inputObject = world.CreateObject("Input");
    input = inputObject->AddComponent<InputManager>();
    Frame();
    input->SetInput(true);

    SceneObject* root = Inactive("Museum");
    root->SetPosition({20, 0, 0});
    statue = world.CreateObject("Statue", root);
    statue->SetPosition({20, 0, 5});
    museum = root->AddComponent<MuseumManager>();
    museum->targetBones = target;
    museum->boneSize = 2;
    museum->boneScaleDuration = 0.2f;
    museum->easingType.MotionType = MotionType::Linear;
    counter = world.CreateObject("Counter", root)->AddComponent<TextLabel>();
    museum->bonesCounterText = counter;
    cam = world.CreateObject("SkeletonCam", root)->AddComponent<VirtualCamera>();
    museum->dinosurViewCam = cam;
    SceneObject* effects = world.CreateObject("Celebration", root);
    for (int i = 0; i < 2; ++i) {
      auto* p = world.CreateObject("Effect" + std::to_string(i), effects)->AddComponent<ParticleEffect>();
      p->playOnAwake = false;
      celebration.push_back(p);
    }
    museum->celebrationParticles = effects;
    for (int k = 0; k < layers; ++k) {
      DinasourLayer layer;
      for (int p = 0; p < 2; ++p) {
        SceneObject* part = world.CreateObject("Bone" + std::to_string(k) + "_" + std::to_string(p), root);
        part->SetLocalScale(Vec3::Zero());
        layer.parts.push_back(part);
      }
      museum->dinasourLayers.push_back(layer);
    }
    for (int k = 0; k < fanGroups; ++k) {
      SceneObject* figure = world.CreateObject("Fan" + std::to_string(k), root);
      figure->SetPosition({18.0f + k, 0, 0});
      figure->SetActive(false);
      Fan* fan = figure->AddComponent<Fan>();
      fan->statueTransform = statue;
      fan->player = machine;
      museum->fans.push_back({{figure}});
    }
    root->SetActive(true);
    Frame();
  }

  float PartScale(int layer, int part = 0) const {
    return museum->dinasourLayers[static_cast<size_t>(layer)].parts[static_cast<size_t>(part)]->localScale().x;
  }
  bool FanOn(int group) const { return museum->fans[static_cast<size_t>(group)].fans[0]->activeSelf(); }

  MuseumManager* museum = nullptr;
  TextLabel* counter = nullptr;
  VirtualCamera* cam = nullptr;
  SceneObject* statue = nullptr;
  InputManager* input = nullptr;
  std::vector<ParticleEffect*> celebration;
};

TEST_F(MuseumTest, FiveBonesArePlacedOneByOneThenTheButtonShowsAndTheCelebrationPlays) {
  Make(5, 6, 6);
  EXPECT_EQ(counter->text, "0/5");
  museum->AddBones(5);
  EXPECT_EQ(prefs->Get(Keys::StatueProgression), 5);  // the delivered total, at once
  Seconds(0.48f);
  EXPECT_EQ(counter->text, "0/5");  // the half-second pause
  std::vector<std::string> seen;
  for (int f = 0; f < 100; ++f) {
    if (seen.empty() || seen.back() != counter->text) seen.push_back(counter->text);
    Frame();
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"0/5", "1/5", "2/5", "3/5", "4/5", "5/5"}));
  EXPECT_EQ(museum->currentBones, 5);
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(PartScale(k, 1), 2) << k;
    EXPECT_TRUE(FanOn(k)) << k;
  }
  EXPECT_EQ(PartScale(5), 0);
  EXPECT_FALSE(FanOn(5));
  // The pulse of the counter ends on the punch's start, 0.4 of unit scale.
  EXPECT_NEAR(counter->object()->localScale().x, 0.4f, 1e-4f);

  // 0.3 seconds after the last bone: the button, then the celebration's
  // view, and its effects after 0.8 seconds more.
  EXPECT_TRUE(levels->isNextButtonActive());
  EXPECT_EQ(cam->priority, MuseumManager::kCelebrationPriority);
  EXPECT_TRUE(input->InputEnabled());  // not during the first 0.8 seconds
  EXPECT_FALSE(celebration[0]->isPlaying());
  Seconds(0.5f);
  EXPECT_TRUE(celebration[0]->isPlaying());
  EXPECT_TRUE(celebration[1]->isPlaying());
  EXPECT_FALSE(input->InputEnabled());
  Seconds(4);
  EXPECT_EQ(cam->priority, 0);
  EXPECT_TRUE(input->InputEnabled());
  EXPECT_EQ(prefs->Get(Keys::StatueProgression), 5);
}

TEST_F(MuseumTest, EachFanFacesTheStatuePopsUpAndPaysOneCoin) {
  Make(3, 3, 3);
  museum->AddBones(1);
  SceneObject* fan = museum->fans[0].fans[0].Get();
  for (int i = 0; i < 60 && !fan->activeSelf(); ++i) Frame();
  ASSERT_TRUE(fan->activeSelf());
  Frame();
  const Vec3 f = fan->forward();
  const Vec3 want = Vec3{20 - 18.0f, 0, 5}.Normalized();
  EXPECT_NEAR(f.x, want.x, 1e-4f);
  EXPECT_NEAR(f.y, 0, 1e-4f);
  EXPECT_NEAR(f.z, want.z, 1e-4f);
  EXPECT_NE(fan->localScale().x, 1);  // popping up from nothing
  EXPECT_EQ(prefs->Get("Cash", 0), 0);
  Seconds(1.6f);
  EXPECT_NEAR(fan->localScale().x, 1, 1e-4f);
  EXPECT_EQ(prefs->Get("Cash", 0), 1);
  EXPECT_EQ(prefs->Get("Fan0", 0), 1);
  EXPECT_EQ(collectables->targetTransform.Get(), machine);  // the coin flies to the machine
  Seconds(3);
  EXPECT_EQ(prefs->Get("Cash", 0), 1);  // once
}

TEST_F(MuseumTest, TheStoreRebuildsTheSkeletonAndFansWithoutACelebration) {
  prefs->Set(Keys::StatueProgression, 3);
  Make(10, 10, 10);
  EXPECT_EQ(counter->text, "3/10");
  Seconds(0.1f);
  for (int k = 0; k < 3; ++k) EXPECT_GT(PartScale(k), 0) << "layer " << k << " grows at once";
  EXPECT_EQ(PartScale(3), 0);
  for (int k = 0; k < 3; ++k) EXPECT_TRUE(FanOn(k));
  EXPECT_FALSE(FanOn(3));
  Seconds(2);
  EXPECT_EQ(prefs->Get("Cash", 0), 3);  // the fans pay again after every load
  EXPECT_FALSE(levels->isNextButtonActive());
  EXPECT_EQ(cam->priority, 0);
}

TEST_F(MuseumTest, AStoreAtTheTargetShowsTheButtonAtOnceStillWithoutACelebration) {
  prefs->Set(Keys::StatueProgression, 12);
  Make(10, 11, 10);  // one layer past the target, the one extra bones share
  EXPECT_EQ(counter->text, "12/10");
  EXPECT_TRUE(levels->isNextButtonActive());
  Seconds(1);
  EXPECT_EQ(PartScale(10), 2);
  EXPECT_EQ(cam->priority, 0);
  for (ParticleEffect* p : celebration) EXPECT_FALSE(p->isPlaying());
}

TEST_F(MuseumTest, WithoutAStoredCountTheMuseumOnlyShowsItsTarget) {
  Make(7, 7, 7);
  Seconds(2);
  EXPECT_EQ(counter->text, "0/7");
  EXPECT_EQ(PartScale(0), 0);
  EXPECT_FALSE(FanOn(0));
  EXPECT_FALSE(prefs->Has(Keys::StatueProgression));
  EXPECT_EQ(prefs->Get("Cash", 0), 0);
}

TEST_F(MuseumTest, BonesPastTheTargetShareItsLayerAndPastTheListsBuildNothing) {
  // Lists that reach one past the target: bones 5 and 6 both grow layer 5.
  prefs->Set(Keys::StatueProgression, 4);
  Make(5, 6, 6);
  museum->AddBones(3);
  Seconds(2);
  EXPECT_EQ(counter->text, "7/5");
  EXPECT_EQ(PartScale(5, 1), 2);
  EXPECT_TRUE(FanOn(5));
  EXPECT_EQ(cam->priority, MuseumManager::kCelebrationPriority);  // celebrating again, above the target
  EXPECT_EQ(prefs->Get(Keys::StatueProgression), 7);
}

TEST_F(MuseumTest, ListsShorterThanTheBonesPlacedAreLeftAtTheirEnd) {
  prefs->Set(Keys::StatueProgression, 2);
  Make(5, 2, 1);
  museum->AddBones(6);
  Seconds(4);
  EXPECT_EQ(counter->text, "8/5");
  EXPECT_EQ(PartScale(1), 2);
  EXPECT_TRUE(FanOn(0));
  EXPECT_EQ(prefs->Get(Keys::StatueProgression), 8);
}

TEST_F(MuseumTest, ASecondDeliveryDuringTheFirstIsKeptWhole) {
  Make(10, 10, 10);
  museum->AddBones(3);
  Seconds(0.7f);
  museum->AddBones(2);
  EXPECT_EQ(prefs->Get(Keys::StatueProgression), 5);
  Seconds(0.8f);  // the first delivery is done, the second still placing
  EXPECT_EQ(prefs->Get(Keys::StatueProgression), 5);
  Seconds(2);
  EXPECT_EQ(museum->currentBones, 5);
  EXPECT_EQ(counter->text, "5/10");
}

TEST_F(MuseumTest, ADeliveryOfNoBonesStillSavesChecksAndCelebratesAtTheTarget) {
  prefs->Set(Keys::StatueProgression, 5);
  Make(5, 5, 5);
  levels->HideNextLevelButton();
  museum->AddBones(0);
  Seconds(0.6f);
  EXPECT_TRUE(levels->isNextButtonActive());
  EXPECT_EQ(cam->priority, MuseumManager::kCelebrationPriority);
  EXPECT_EQ(prefs->Get(Keys::StatueProgression), 5);
}

TEST_F(MuseumTest, AfterTheLevelsEndTheMuseumWritesNoCount) {
  Make(10, 10, 10);
  museum->AddBones(3);
  levels->OnLevelEnd.Raise(true);
  EXPECT_FALSE(prefs->Has(Keys::StatueProgression));
  Seconds(2);
  EXPECT_FALSE(prefs->Has(Keys::StatueProgression));
  museum->AddBones(1);
  EXPECT_FALSE(prefs->Has(Keys::StatueProgression));
}

}  // namespace
}  // namespace hd::test
