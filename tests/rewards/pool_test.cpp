// The object pool: hand-out order, expansion, shared tags and what counts as free.
#include <gtest/gtest.h>

#include <set>

#include "core/TypeRegistry.h"
#include "core/World.h"
#include "rewards/PoolManager.h"

namespace hd {
namespace {

// Notes where its object stood when it was switched on.
class EnableProbe : public Behaviour {
 public:
  // No test places a copy here, so this value means the object has never been switched on.
  Vec3 enabledAt{-1, -1, -1};
  void OnEnable() override { enabledAt = object()->position(); }
};
HD_COMPONENT(EnableProbe, Behaviour) {}

// Templates and their items have to be added before Start, whose single frame makes the pre-filled
// copies.
struct PoolWorld {
  World world;
  SceneObject* templates = nullptr;
  PoolManager* pool = nullptr;

  PoolWorld() {
    templates = world.CreateObject("Templates");
    templates->SetActive(false);
    pool = world.CreateObject("Pool")->AddComponent<PoolManager>();
  }
  // The tag is what requests match; the name shows a test which template a copy came from.
  SceneObject* Template(const char* name, const char* tag) {
    SceneObject* t = world.CreateObject(name, templates);
    t->tag = tag;
    return t;
  }
  void Add(SceneObject* original, int amount, bool expand) { pool->itemsToPool.push_back({original, amount, expand}); }
  void Start() { world.Tick(1 / 60.f); }
};

// Switching a copy off is all it takes to give it back: no call to the pool is needed, and b comes
// out again although the list itself never changed.
TEST(Pool, HandsOutOldestFreeCopiesAndReturnsNoneWhenAllAreBusy) {
  PoolWorld w;
  w.Add(w.Template("Coin", "Gold"), 3, false);
  w.Start();
  ASSERT_EQ(w.pool->pooledObjects.size(), 3u);
  for (const Ref<SceneObject>& copy : w.pool->pooledObjects) {
    EXPECT_EQ(copy->parent(), w.pool->object());
    EXPECT_FALSE(copy->activeSelf());
  }
  SceneObject* a = w.pool->Instantiate("Gold");
  SceneObject* b = w.pool->Instantiate("Gold");
  SceneObject* c = w.pool->Instantiate("Gold");
  EXPECT_EQ(std::set<SceneObject*>({a, b, c}).size(), 3u);
  EXPECT_EQ(a, w.pool->pooledObjects[0].Get());
  EXPECT_TRUE(a->activeInHierarchy());
  EXPECT_EQ(w.pool->Instantiate("Gold"), nullptr);
  EXPECT_EQ(w.pool->Instantiate("gold"), nullptr);  // tags are exact
  EXPECT_EQ(w.pool->Instantiate("Gem"), nullptr);   // no item has it
  EXPECT_EQ(w.pool->pooledObjects.size(), 3u);

  b->SetActive(false);
  EXPECT_EQ(w.pool->Instantiate("Gold"), b);
}

TEST(Pool, AnExpandableItemMakesCopiesAtTheSceneRootOnDemand) {
  PoolWorld w;
  w.Add(w.Template("Coin", "Gold"), 3, true);
  w.Start();
  for (int i = 0; i < 3; ++i) w.pool->Instantiate("Gold");
  SceneObject* extra = w.pool->Instantiate("Gold");
  ASSERT_NE(extra, nullptr);
  EXPECT_EQ(extra->parent(), nullptr);
  EXPECT_EQ(w.pool->pooledObjects.size(), 4u);
  EXPECT_EQ(w.pool->pooledObjects.back().Get(), extra);

  // From then on it is handed out like the others, after older free ones.
  SceneObject* second = w.pool->pooledObjects[1].Get();
  // The newer copy is freed first, yet second comes out first: the pool goes by place in
  // pooledObjects, not by the order of release.
  extra->SetActive(false);
  second->SetActive(false);
  EXPECT_EQ(w.pool->Instantiate("Gold"), second);
  EXPECT_EQ(w.pool->Instantiate("Gold"), extra);
  EXPECT_EQ(w.pool->pooledObjects.size(), 4u);
}

// The list starts as Plain, Gem, Shiny, Shiny. The first three Gold requests use up the free
// copies in that order, skipping the Gem; the fourth passes over Plain, which may not expand, and
// makes another Shiny.
TEST(Pool, ItemsSharingATagFillInListOrderAndExpandFromTheFirstExpandable) {
  PoolWorld w;
  SceneObject* plain = w.Template("Plain", "Gold");
  SceneObject* shiny = w.Template("Shiny", "Gold");
  SceneObject* other = w.Template("Gem", "Gem");
  w.Add(plain, 1, false);
  w.Add(other, 1, true);
  w.Add(shiny, 2, true);
  w.Start();
  EXPECT_EQ(w.pool->Instantiate("Gold")->name, "Plain");
  EXPECT_EQ(w.pool->Instantiate("Gold")->name, "Shiny");
  EXPECT_EQ(w.pool->Instantiate("Gold")->name, "Shiny");
  EXPECT_EQ(w.pool->Instantiate("Gold")->name, "Shiny");  // expanded from the first expandable Gold item
  EXPECT_EQ(w.pool->Instantiate("Gem")->name, "Gem");
}

// Free means inactive in the hierarchy, so a copy whose own switch is still on becomes available
// once the pool's object above it goes off.
TEST(Pool, ACopyUnderASwitchedOffParentCountsAsFree) {
  PoolWorld w;
  w.Add(w.Template("Coin", "Gold"), 1, false);
  w.Start();
  SceneObject* copy = w.pool->Instantiate("Gold");
  EXPECT_EQ(w.pool->Instantiate("Gold"), nullptr);
  w.pool->object()->SetActive(false);
  EXPECT_EQ(w.pool->GetPooledObject("Gold"), copy);
  EXPECT_TRUE(copy->activeSelf());
}

TEST(Pool, PlacesACopyBeforeSwitchingItOnAndWakesNothingBeforeThat) {
  PoolWorld w;
  SceneObject* coin = w.Template("Coin", "Gold");
  coin->AddComponent<EnableProbe>();
  w.Add(coin, 1, false);
  w.Start();
  const SceneObject* copy = w.pool->pooledObjects[0].Get();
  // Pre-filling must not enable the copy even briefly, or the probe would already have overwritten
  // its start value.
  EXPECT_EQ(copy->GetComponent<EnableProbe>()->enabledAt, Vec3(-1, -1, -1));  // never on yet
  const Quat turn = Quat::Euler(0, 90, 0);
  SceneObject* out = w.pool->Instantiate("Gold", {4, 5, 6}, turn);
  // Switching on before moving would have left the probe with the old position instead of (4, 5,
  // 6).
  EXPECT_EQ(out->GetComponent<EnableProbe>()->enabledAt, Vec3(4, 5, 6));
  EXPECT_EQ(out->rotation(), turn);
}

}  // namespace
}  // namespace hd
