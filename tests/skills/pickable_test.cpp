// Pick-ups: a bone credits one "Bone" with a burst of five pieces, a skill
// adds one use and stores the new count; both switch themselves off.
#include <gtest/gtest.h>

#include <set>

#include "rewards/LookAtTarget.h"
#include "rewards/PickableBone.h"
#include "skills/PickableSkill.h"
#include "skills/RewardsBits.h"
#include "skills/SkillsFixture.h"

namespace hd {
namespace {

using test::RewardsBits;
using test::SkillsWorld;

struct PickScene {
  SkillsWorld w;
  RewardsBits rewards{w.world};

  // A bone pick-up with `models` bone models (its OnEnable runs at once).
  PickableBone* Bone(int models, std::vector<SceneObject*>* shown = nullptr) {
    SceneObject* o = RewardsBits::Inactive(w.world, "PickableBone");
    o->SetPosition({3, 0, 4});
    auto* bone = o->AddComponent<PickableBone>();
    bone->pickSFX.clips = {"pickup"};
    for (int i = 0; i < models; ++i) {
      SceneObject* m = w.world.CreateObject("Model" + std::to_string(i), o);
      bone->bones.push_back(m);
      if (shown) shown->push_back(m);
    }
    o->SetActive(true);
    return bone;
  }
  PickableSkill* Skill(InventorySkillData* data) {
    SceneObject* o = RewardsBits::Inactive(w.world, "PickableSkill");
    auto* pick = o->AddComponent<PickableSkill>();
    pick->data = data;
    pick->lookAtTarget = w.world.CreateObject("Icon", o)->AddComponent<LookAtTarget>();
    o->SetActive(true);
    return pick;
  }
};

int CountActive(const std::vector<SceneObject*>& objects) {
  int n = 0;
  for (const SceneObject* o : objects) n += o->activeSelf() ? 1 : 0;
  return n;
}

TEST(Pickable, ABoneShowsExactlyOneOfItsModelsAndDrawsAgainWhenSwitchedOn) {
  PickScene s;
  std::vector<SceneObject*> models;
  PickableBone* bone = s.Bone(3, &models);
  std::set<SceneObject*> seen;
  for (int i = 0; i < 30; ++i) {
    EXPECT_EQ(CountActive(models), 1);
    for (SceneObject* m : models)
      if (m->activeSelf()) seen.insert(m);
    bone->object()->SetActive(false);
    bone->object()->SetActive(true);
  }
  EXPECT_EQ(seen.size(), 3u);
  PickableBone* bare = s.Bone(0);  // shows nothing and can still be picked
  s.w.Run();
  bare->Pick();
  EXPECT_EQ(s.w.prefs->Get("Bone"), 1);
}

TEST(Pickable, PickingABoneTellsListenersFirstThenSoundsThenCreditsOneBone) {
  PickScene s;
  PickableBone* bone = s.Bone(3);
  s.w.Run();
  int picks = 0;
  bone->OnPickEvent.Add([&] {
    ++picks;
    EXPECT_FALSE(s.rewards.player->isPlaying());
    EXPECT_EQ(s.w.prefs->Get("Bone"), 0);
  });
  bone->Pick();
  EXPECT_EQ(picks, 1);
  EXPECT_TRUE(s.rewards.player->isPlaying());
  EXPECT_EQ(s.rewards.player->clip, "pickup");
  EXPECT_EQ(s.w.prefs->Get("Bone"), 1);
  ASSERT_EQ(s.rewards.collectables->collectableAnimators.size(), 5u);
  for (const auto& piece : s.rewards.collectables->collectableAnimators)
    EXPECT_EQ(piece->targetPos.Get(), s.rewards.collectables->playerTransform.Get());
  EXPECT_FALSE(bone->object()->activeSelf());

  bone->Pick();  // already gone
  EXPECT_EQ(picks, 1);
  EXPECT_EQ(s.w.prefs->Get("Bone"), 1);
}

TEST(Pickable, PickingSkillsAddsUsesAndStoresEachNewCount) {
  PickScene s;
  s.w.Shop();
  s.w.Run();
  PickableSkill* first = s.Skill(s.w.radar);
  first->Pick();
  EXPECT_EQ(s.w.inventory->GetSkillStackSize(s.w.radar), 1);
  EXPECT_EQ(s.w.prefs->Durable("RADAR_SKILL"), 1);
  EXPECT_EQ(SkillsWorld::Text(s.w.radarButton), "1");
  EXPECT_FALSE(first->object()->activeSelf());
  EXPECT_EQ(s.rewards.player->clip, "");  // no clips: silent

  s.Skill(s.w.radar)->Pick();
  EXPECT_EQ(s.w.prefs->Durable("RADAR_SKILL"), 2);
  first->Pick();  // a picked one is switched off and grants nothing more
  EXPECT_EQ(s.w.inventory->GetSkillStackSize(s.w.radar), 2);
  EXPECT_EQ(s.w.prefs->Durable("RADAR_SKILL"), 2);
}

// The tile records its pick-up as gone (and flushes) when the pick event is
// raised; a kill must not find that without the reward, so one flush at the
// end of the pick carries both.
TEST(Pickable, ThePickedStateAndTheRewardReachTheSaveInOneFlush) {
  PickScene s;
  s.w.Shop();
  s.w.Run();
  PickableBone* bone = s.Bone(1);
  PickableSkill* skill = s.Skill(s.w.radar);
  const std::pair<Pickable*, const char*> picks[] = {{bone, "Bone"}, {skill, "RADAR_SKILL"}};
  int tile = 0;
  for (const auto& [pick, reward] : picks) {
    SCOPED_TRACE(reward);
    const std::string key = "TILE_" + std::to_string(tile++);
    pick->OnPickEvent.Add([&s, key] {
      s.w.prefs->Set(key, 2);
      s.w.prefs->Flush();
    });
    const int flushes = s.w.prefs->flushes;
    pick->Pick();
    EXPECT_EQ(s.w.prefs->flushes, flushes + 1);
    EXPECT_EQ(s.w.prefs->Durable(key), 2);
    EXPECT_EQ(s.w.prefs->Durable(reward), 1);
  }
}

TEST(Pickable, APickUpThatWouldGrantNothingStaysWhereItIs) {
  SkillsWorld w;  // no currency ledger in this one
  w.Run();
  SceneObject* boneObject = w.world.CreateObject("PickableBone");
  auto* bone = boneObject->AddComponent<PickableBone>();
  auto* unbound = w.world.CreateObject("PickableSkill")->AddComponent<PickableSkill>();  // no data
  int picks = 0;
  bone->OnPickEvent.Add([&] { ++picks; });
  unbound->OnPickEvent.Add([&] { ++picks; });
  bone->Pick();
  unbound->Pick();
  EXPECT_EQ(picks, 0);  // the tiles do not record them as gone
  EXPECT_TRUE(bone->object()->activeSelf());
  EXPECT_TRUE(unbound->object()->activeSelf());
}

TEST(Pickable, ASkillIconTurnsToFaceThePlayerCamera) {
  PickScene s;
  PickableSkill* lonely = s.Skill(s.w.bomb);  // no camera yet: no target
  EXPECT_FALSE(lonely->lookAtTarget->target);

  SceneObject* cam = s.w.world.CreateObject("Camera");
  cam->tag = "PlayerCam";
  cam->SetPosition({5, 5, 0});
  PickableSkill* pick = s.Skill(s.w.bomb);
  EXPECT_EQ(pick->lookAtTarget->target.Get(), cam);
  s.w.Run(3);  // at least one physics step
  const Vec3 forward = pick->lookAtTarget->object()->forward();
  const Vec3 toCam = Vec3(5, 5, 0).Normalized();
  EXPECT_NEAR(forward.x, toCam.x, 1e-4f);
  EXPECT_NEAR(forward.y, toCam.y, 1e-4f);
  EXPECT_NEAR(forward.z, toCam.z, 1e-4f);
  EXPECT_NEAR(pick->lookAtTarget->object()->right().y, 0, 1e-4f);  // world up kept: no roll
}

}  // namespace
}  // namespace hd
