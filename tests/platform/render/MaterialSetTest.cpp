// Material sets fill the world's library; every level brings its sets again.
#include <gtest/gtest.h>

#include "core/Log.h"
#include "core/MaterialLibrary.h"
#include "core/SceneObject.h"
#include "core/World.h"
#include "platform/render/MaterialSet.h"

namespace hd {
namespace {

TEST(MaterialSetTest, TheSameSetAgainIsSilentAndADifferentMaterialKeepsTheFirst) {
  Log::SetEcho(false);
  Log::Clear();
  World world;
  auto add = [&](ColorRGBA color) {
    MaterialEntry glow{"Glow", color, {0.1f, 0.2f, 0.3f, 1}, "", true};
    SceneObject* o = world.CreateObject("Set");
    o->SetActive(false);
    o->AddComponent<MaterialSet>()->materials = {glow};
    o->SetActive(true);
  };
  add({1, 0, 0, 1});
  const auto first = MaterialLibrary::Of(world).Find("Glow");
  ASSERT_TRUE(first);
  add({1, 0, 0, 1});  // the next level's copy of the same set
  EXPECT_EQ(Log::Count(LogLevel::Warning), 0u);
  add({0, 1, 0, 1});
  EXPECT_TRUE(Log::Contains("material \"Glow\" is defined twice, with another look: the first one is kept"));
  EXPECT_EQ(MaterialLibrary::Of(world).Find("Glow"), first);
  EXPECT_EQ(first->color, (ColorRGBA{1, 0, 0, 1}));
  Log::SetEcho(true);
}

}  // namespace
}  // namespace hd
