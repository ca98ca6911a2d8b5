// The radar: a sweep held by time or ended by the stick, the radar view
// switched through the rig, and sonar pulses that reveal outlines once per
// visible period, the pick-up a tile hides included.
#include <gtest/gtest.h>

#include "WorldSkillsFixture.h"
#include "core/TypeRegistry.h"

namespace hd::test {

// Copies of the hidden pick-up carry it only when it is registered.
HD_COMPONENT(TestPickable, Pickable) {}

namespace {

// Something a pulse can find: a trigger sphere with an outline.
OutlineHighlight* Findable(SkillsWorld& w, Vec3 at, int layer = kPickupLayer) {
  SceneObject* o = w.world.CreateObject("Findable");
  o->SetLayer(layer);
  o->SetPosition(at);
  o->AddComponent<SphereCollider>()->isTrigger = true;
  return o->AddComponent<OutlineHighlight>();
}

// Counts the times an outline goes on.
struct Reveals {
  OutlineHighlight* outline;
  int count = 0;
  bool was = false;
  void Look() {
    const bool on = outline->enabled();
    if (on && !was) ++count;
    was = on;
  }
};

bool TriggerOn(const Sonar& sonar) { return sonar.object()->GetComponent<SphereCollider>()->enabled(); }

TEST(RadarTest, ASweepShowsTheRadarViewAndPulsesUntilItsTimeIsUp) {
  SkillsWorld w;
  w.Frames(2);
  EXPECT_EQ(w.rig->GetActiveVCam(), w.playCam);
  w.radarSkill->Perform();
  EXPECT_TRUE(w.Running());
  EXPECT_TRUE(w.radarSkill->inAction);
  w.Frame();
  EXPECT_EQ(w.rig->GetActiveVCam(), w.radarCam);
  EXPECT_EQ(w.radarCam->priority, CameraRig::kActivePriority);

  // A second sweep asked for meanwhile does nothing.
  w.radarSkill->Perform();
  const float took = w.Until([&] { return !w.radarSkill->inAction; }, 10);
  EXPECT_NEAR(took, w.radarSkill->skillDuration, 2 * SkillsWorld::kFrame);
  EXPECT_FALSE(w.Running());
  EXPECT_GE(w.Plays("radar_scan"), 4);  // one-second pulses, a frame apart
  w.Frame();
  EXPECT_EQ(w.rig->GetActiveVCam(), w.playCam);
  // The last pulse grows to its end, then the volume goes off.
  EXPECT_TRUE(TriggerOn(*w.sonar));
  w.Until([&] { return !TriggerOn(*w.sonar); }, 2);
  EXPECT_FALSE(TriggerOn(*w.sonar));
}

TEST(RadarTest, AHeldStickEndsTheSweepOnItsFirstFrameAndOnePulseStillGrows) {
  SkillsWorld w;
  w.Frames(2);
  w.stick->Hold({0, 1});
  w.radarSkill->Perform();
  EXPECT_FALSE(w.radarSkill->inAction);
  EXPECT_FALSE(w.Running());
  bool grown = false;
  for (int i = 0; i < 90; ++i) {
    w.Frame();
    EXPECT_EQ(w.rig->GetActiveVCam(), w.playCam) << "frame " << i;
    EXPECT_EQ(w.radarCam->priority, CameraRig::kIdlePriority) << "frame " << i;
    grown = grown || w.sonar->object()->localScale() == w.sonar->maxSize;
  }
  EXPECT_EQ(w.Plays("radar_scan"), 1);
  EXPECT_TRUE(grown);
  EXPECT_FALSE(TriggerOn(*w.sonar));
  EXPECT_EQ(w.sonar->object()->localScale(), Vec3::Zero());  // resting out of sight
}

TEST(RadarTest, PulsesRevealEachOutlineOncePerVisiblePeriodAndShowWhatATileHides) {
  SkillsWorld w;
  // The tile's hidden pick-up has an outline; so has the tile, as its mark
  // of the dig target.
  w.pickup->AddComponent<OutlineHighlight>();
  Tile* tile = w.MakeTile(300, 2, CollectableType::Gold, PickableType::Bone, {-3, 0, 0});
  tile->object()->SetLayer(kTileLayer);
  OutlineHighlight* tileOutline = tile->object()->AddComponent<OutlineHighlight>();
  OutlineHighlight* open = Findable(w, {2, 0.5f, 0});
  OutlineHighlight* unfiltered = Findable(w, {0, 0.5f, -3}, kGateLayer);
  SceneObject* plain = w.world.CreateObject("Plain");  // no outline: ignored
  plain->SetLayer(kPickupLayer);
  plain->SetPosition({0, 0.5f, 2});
  plain->AddComponent<SphereCollider>()->isTrigger = true;
  w.sonar->collectibleVisibleDuration = 10;
  int entries = 0;
  w.sonar->sonarTrigger->OnEnter.Add([&](Collider* c) { entries += c->object() == open->object() ? 1 : 0; });
  w.Frames(2);
  ASSERT_TRUE(tile->hiddenObject);
  OutlineHighlight* hidden = tile->hiddenObject->object()->GetComponent<OutlineHighlight>();

  Reveals reveals{open};
  w.radarSkill->Perform();
  while (w.radarSkill->inAction) {
    reveals.Look();
    w.Frame();
  }
  EXPECT_GE(entries, 3);           // every pulse touched it again
  EXPECT_EQ(reveals.count, 1);     // revealed once in its visible period
  EXPECT_TRUE(open->enabled());    // and still on after the sweep
  EXPECT_TRUE(hidden->enabled());        // shown through the tile
  EXPECT_FALSE(tileOutline->enabled());  // which is looked into, not marked
  EXPECT_FALSE(unfiltered->enabled());  // on a layer the trigger does not take
  w.Seconds(6);
  EXPECT_FALSE(open->enabled());
  EXPECT_FALSE(hidden->enabled());
}

TEST(RadarTest, ASonarSwitchedOffMidRevealTakesItsOutlinesWithIt) {
  SkillsWorld w;
  OutlineHighlight* open = Findable(w, {2, 0.5f, 0});
  w.Frames(2);
  w.radarSkill->Perform();
  w.Until([&] { return open->enabled(); }, 2);
  ASSERT_TRUE(open->enabled());
  w.sonar->object()->SetActive(false);
  EXPECT_FALSE(open->enabled());
  EXPECT_FALSE(TriggerOn(*w.sonar));
  w.Seconds(6);
  EXPECT_FALSE(w.Running());
}

TEST(RadarTest, APulseThatTakesNoTimeIsGivenOnceNotEveryFrame) {
  SkillsWorld w;
  w.sonar->durationToMaxScale = 0;
  w.Frames(2);
  w.radarSkill->skillDuration = 1;
  w.radarSkill->Perform();
  w.Until([&] { return !w.radarSkill->inAction; }, 3);
  w.Frames(5);
  EXPECT_EQ(w.Plays("radar_scan"), 1);
  EXPECT_FALSE(TriggerOn(*w.sonar));
}

TEST(RadarTest, ASweepCutShortBySwitchingTheSkillOffFreesTheSkills) {
  SkillsWorld w;
  w.Frames(2);
  w.radarSkill->Perform();
  w.Frames(10);
  w.radarSkill->SetEnabled(false);
  EXPECT_FALSE(w.Running());
  EXPECT_FALSE(w.radarSkill->inAction);
  w.Frames(2);
  EXPECT_EQ(w.rig->GetActiveVCam(), w.playCam);
}

}  // namespace
}  // namespace hd::test
