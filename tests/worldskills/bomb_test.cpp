// The bomb: thrown clear of the machine it is made inside, stuck where it
// first lands, a countdown that speeds up, a blast that takes the first few
// tiles or one gate, and a throw that always ends.
#include <gtest/gtest.h>

#include "WorldSkillsFixture.h"

namespace hd::test {
namespace {

Collider* ColliderOf(SceneObject* o) { return o->GetComponent<Collider>(); }

int BlastCopies(World& world) {
  int n = 0;
  for (const auto& root : world.activeScene().roots())
    if (root->name == "Blast") ++n;
  return n;
}

TEST(BombTest, AThrowLandsAheadOfTheMachineAndHoldsEverySkillUntilItExplodes) {
  SkillsWorld w;
  w.Frame();
  w.bombSkill->Perform();
  Bomb* bomb = w.LastBomb();
  ASSERT_NE(bomb, nullptr);
  EXPECT_TRUE(w.Running());
  EXPECT_NEAR(bomb->object()->position().y, SkillsWorld::kMachineAt.y + BombSkill::kThrowHeight, 1e-4f);
  EXPECT_EQ(bomb->timer, 3);

  // While it flies nothing else starts, nor a second throw.
  w.Frames(3);
  w.radarSkill->Perform();
  w.highDig->Perform();
  w.bombSkill->Perform();
  EXPECT_FALSE(w.radarSkill->inAction);
  EXPECT_FALSE(w.highDig->Boosting());
  EXPECT_EQ(w.LastBomb(), bomb);
  EXPECT_LT(bomb->object()->localScale().x, 1.0f);  // still scaling in

  // Its first contact is the ground ahead, not the capsule it was made in.
  w.Until([&] { return bomb->isStarted; }, 3);
  ASSERT_TRUE(bomb->isStarted);
  const Vec3 landed = bomb->object()->position();
  EXPECT_GT(landed.z, 1.0f);
  EXPECT_LT(landed.y, 0.4f);
  EXPECT_TRUE(bomb->object()->GetComponent<PhysicsBody>()->isKinematic);
  EXPECT_NEAR(w.machine->position().z, 0, 1e-3f);
  EXPECT_EQ(bomb->object()->localScale(), Vec3::One());
  EXPECT_TRUE(w.Running());

  w.Until([&] { return bomb->HasExploded(); }, 3);
  EXPECT_TRUE(bomb->HasExploded());
  EXPECT_FALSE(w.Running());
  EXPECT_FALSE(bomb->object()->activeSelf());
  EXPECT_EQ(w.Plays("bomb_explode"), 1);
  EXPECT_EQ(BlastCopies(w.world), 1);
  w.highDig->Perform();
  EXPECT_TRUE(w.highDig->Boosting());
}

TEST(BombTest, TheCountdownFlashesTheTruncatedDurationAndSpeedsUp) {
  struct Case {
    float skillDuration;
    int flashes;
    float seconds;  // from the first contact to the explosion
  };
  for (const Case c : {Case{3.9f, 3, 1.8f}, Case{3, 3, 1.8f}, Case{1, 1, 0.7f}, Case{0.9f, 0, 0}, Case{-2, 0, 0}}) {
    SCOPED_TRACE(c.skillDuration);
    SkillsWorld w;
    w.Frame();
    w.bombSkill->skillDuration = c.skillDuration;
    w.bombSkill->Perform();
    Bomb* bomb = w.LastBomb();
    ASSERT_NE(bomb, nullptr);
    w.Frame();
    const ColorRGBA flash = bomb->effectColor;
    MeshRenderer* shell = bomb->meshRenderers[0].Get();

    bomb->OnCollisionEnter(*ColliderOf(w.ground));
    const double start = w.world.time();
    int flashes = 0;
    bool lit = false;
    while (!bomb->HasExploded() && w.world.time() - start < 5) {
      const bool now = shell->material().color == flash;
      if (now && !lit) ++flashes;
      lit = now;
      w.Frame();
    }
    EXPECT_TRUE(bomb->HasExploded());
    EXPECT_EQ(flashes, c.flashes);
    // Each of the waits ends on the first frame at or past its time.
    const double took = w.world.time() - start;
    EXPECT_GE(took, c.seconds - 1e-3);
    EXPECT_LE(took, c.seconds + 2 * c.flashes * SkillsWorld::kFrame + 1e-3);
    EXPECT_FALSE(w.Running());
  }
}

TEST(BombTest, AGateFirstLetsItBounceOnAndLaterContactsDoNotRestartTheCount) {
  SkillsWorld w;
  Gate* gate = w.GateAt({0, 0, 12});
  w.Frame();
  Bomb* bomb = w.BombAt({0, 3, 10});
  w.Frame();
  bomb->OnCollisionEnter(*ColliderOf(gate->object()));
  EXPECT_TRUE(bomb->isStarted);
  EXPECT_FALSE(bomb->object()->GetComponent<PhysicsBody>()->isKinematic);
  const double start = w.world.time();
  w.Seconds(0.5f);
  bomb->OnCollisionEnter(*ColliderOf(w.ground));
  EXPECT_FALSE(bomb->object()->GetComponent<PhysicsBody>()->isKinematic);
  const float rest = w.Until([&] { return bomb->HasExploded(); }, 3);
  EXPECT_NEAR(w.world.time() - start, 1.8, 6 * SkillsWorld::kFrame);
  EXPECT_LT(rest, 1.8f - 0.4f);
}

TEST(BombTest, TheBlastHandlesTheNearestCollidersUpToItsCountAndAGateEndsIt) {
  struct Case {
    const char* what;
    int tiles;        // tiles at 0.9, 1.3, 1.7, ... from the bomb
    bool gate;        // a gate nearer than any tile
    bool maskOwn;     // the mask also takes the bomb's own layer
    int tilesHit;
  };
  for (const Case c : {Case{"five tiles", 5, false, false, 3}, Case{"two tiles", 2, false, false, 2},
                       Case{"a gate first", 2, true, false, 0}, Case{"its own collider", 3, false, true, 3}}) {
    SCOPED_TRACE(c.what);
    SkillsWorld w;
    std::vector<Tile*> tiles;
    for (int i = 0; i < c.tiles; ++i) tiles.push_back(w.TileAt({0.9f + 0.4f * static_cast<float>(i), 0, 10}));
    Gate* gate = c.gate ? w.GateAt({-0.8f, 0, 10}) : nullptr;
    if (c.maskOwn) w.bombTemplate->GetComponent<Bomb>()->destructableMask |= Bit(kSkillLayer);
    w.Frame();
    Bomb* bomb = w.BombAt({0, 0.6f, 10}, 0);  // explodes as it lands
    w.Until([&] { return bomb->HasExploded(); }, 2);
    ASSERT_TRUE(bomb->HasExploded());
    int hit = 0;
    for (size_t i = 0; i < tiles.size(); ++i) {
      const bool dead = tiles[i]->IsDead();
      EXPECT_EQ(dead, static_cast<int>(i) < c.tilesHit) << "tile " << i;
      if (dead) {
        ++hit;
        EXPECT_EQ(w.Stored("TILE_" + std::to_string(i)), 1);
      }
    }
    EXPECT_EQ(hit, c.tilesHit);
    if (gate) {
      EXPECT_EQ(w.Stored("DESTRUCTABLE_0"), 1);
    }
  }
}

TEST(BombTest, AThrowThatTouchesNothingStillEndsAndFreesTheSkills) {
  SkillsWorld w;
  w.ground->SetActive(false);  // over the edge of the site
  w.Frame();
  w.bombSkill->Perform();
  Bomb* bomb = w.LastBomb();
  ASSERT_NE(bomb, nullptr);
  const float took = w.Until([&] { return bomb->HasExploded(); }, 10);
  EXPECT_TRUE(bomb->HasExploded());
  EXPECT_FALSE(bomb->isStarted);
  EXPECT_NEAR(took, bomb->lifeWithoutContact, 2 * SkillsWorld::kFrame);
  EXPECT_FALSE(w.Running());
  w.radarSkill->Perform();
  EXPECT_TRUE(w.radarSkill->inAction);
}

}  // namespace
}  // namespace hd::test
