// The primary pointer and keys as latched frame by frame from fed events.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "core/World.h"
#include "platform/input/InstallInput.h"
#include "platform/input/PointerTracker.h"

namespace hd {
namespace {

// Checks how Input turns fed events into per-frame state. Events wait until world.Tick, which
// takes at most one press or release of the pointer a frame and keeps the rest for later frames.
// RunFrames plays a script of PointerFrame entries, each giving what to feed and the state
// expected after the tick. The other tests do the same by hand for keys, for pausing, and for
// PointerTracker, which decides which finger or mouse button drives that one pointer.
struct PointerFrame {
  std::function<void(Input&)> feed;
  bool down, held, up;
  Vec2 position;
};

void RunFrames(World& world, Input& input, const std::vector<PointerFrame>& frames) {
  for (size_t i = 0; i < frames.size(); ++i) {
    // Feeding comes before the tick, as the tick is what makes events visible. An entry without a
    // feed shows what earlier events left behind.
    if (frames[i].feed) frames[i].feed(input);
    world.Tick(1.0f / 60);
    EXPECT_EQ(input.PointerDown(), frames[i].down) << "frame " << i;
    EXPECT_EQ(input.PointerHeld(), frames[i].held) << "frame " << i;
    EXPECT_EQ(input.PointerUp(), frames[i].up) << "frame " << i;
    EXPECT_EQ(input.PointerPosition(), frames[i].position) << "frame " << i;
  }
}

TEST(InputTest, ScriptedPointerSequence) {
  World world;
  Input& in = *InstallInput(world);
  // Installing a second time gives back the same Input, so pointers already taken stay good.
  EXPECT_EQ(InstallInput(world), &in);
  // The frame with up, down, move, up starts held at (2, 2). Its tick takes the first up alone, so
  // the position stays (2, 2). The next takes the down at (4, 4) and the move, giving (6, 6); the
  // one after takes the last up. A move is no edge, so it can share a frame with one.
  RunFrames(world, in,
            {
                {[](Input& i) { i.FeedPointerDown({10, 20}); }, true, true, false, {10, 20}},
                {[](Input& i) { i.FeedPointerMove({15, 25}); }, false, true, false, {15, 25}},
                {[](Input& i) { i.FeedPointerMove({30, 40}); i.FeedPointerUp(); }, false, false, true, {30, 40}},
                {nullptr, false, false, false, {30, 40}},
                // A tap within one frame: the down now, the up next frame.
                {[](Input& i) { i.FeedPointerDown({5, 5}); i.FeedPointerUp(); }, true, true, false, {5, 5}},
                {nullptr, false, false, true, {5, 5}},
                {[](Input& i) { i.FeedPointerUp(); }, false, false, false, {5, 5}},  // nothing held
                // A second down while held only moves the pointer.
                {[](Input& i) { i.FeedPointerDown({1, 1}); i.FeedPointerDown({2, 2}); }, true, true, false, {2, 2}},
                // Up, down, up in one frame: one edge a frame, moves in their place.
                {[](Input& i) { i.FeedPointerUp(); i.FeedPointerDown({4, 4}); i.FeedPointerMove({6, 6}); i.FeedPointerUp(); },
                 false, false, true, {2, 2}},
                {nullptr, true, true, false, {6, 6}},
                {nullptr, false, false, true, {6, 6}},
                {nullptr, false, false, false, {6, 6}},
            });
}

TEST(InputTest, KeysAreLatchedPerKeyInAnyCase) {
  World world;
  Input& in = *InstallInput(world);
  in.FeedKey("W", true);
  // "W" and "w" are one key, so this is a tap within one frame: its press shows at the first tick,
  // its release at the second.
  in.FeedKey("w", false);
  in.FeedKey("space", true);
  world.Tick(0.016f);
  EXPECT_TRUE(in.GetKeyDown("w"));
  EXPECT_TRUE(in.GetKey("W"));
  EXPECT_TRUE(in.GetKeyDown("space"));  // not held back by the other key's quick tap
  EXPECT_FALSE(in.GetKey("escape"));
  world.Tick(0.016f);
  EXPECT_TRUE(in.GetKeyUp("w"));
  EXPECT_FALSE(in.GetKey("w"));
  EXPECT_FALSE(in.GetKeyDown("space"));
  EXPECT_TRUE(in.GetKey("space"));
  in.FeedKey("space", true);  // a repeat is no new press
  world.Tick(0.016f);
  EXPECT_FALSE(in.GetKeyDown("space"));
  EXPECT_TRUE(in.GetKey("space"));
}

TEST(InputTest, PauseLetsGoOfEverything) {
  World world;
  Input& in = *InstallInput(world);
  in.FeedPointerDown({50, 50});
  in.FeedKey("d", true);
  world.Tick(0.016f);
  ASSERT_TRUE(in.PointerHeld());
  // Takes the world because it pauses that too, at once and without a tick. The releases appear at
  // the next tick, which latches input even while paused.
  in.FeedPause(world, true);
  EXPECT_TRUE(world.paused());
  world.Tick(0.016f);
  EXPECT_TRUE(in.PointerUp());
  EXPECT_TRUE(in.GetKeyUp("d"));
  in.FeedPause(world, false);
  world.Tick(0.016f);
  EXPECT_FALSE(world.paused());
  // Unpausing does not bring back what was held, though no release was ever fed; a new press is
  // needed.
  EXPECT_FALSE(in.PointerHeld());
  EXPECT_FALSE(in.GetKey("d"));
}

TEST(PointerTrackerTest, FirstFingerIsThePointerAndMouseWaitsForIt) {
  World world;
  Input& in = *InstallInput(world);
  PointerTracker tracker;
  tracker.TouchDown(in, 7, {100, 100});
  tracker.TouchDown(in, 8, {500, 500});   // a second finger
  tracker.MouseButton(in, PointerTracker::kLeftButton, true, {9, 9});  // the same touch seen as a click
  world.Tick(0.016f);
  EXPECT_TRUE(in.PointerDown());
  // Still the first finger's place: neither finger 8 nor the click moved the pointer.
  EXPECT_EQ(in.PointerPosition(), (Vec2{100, 100}));
  tracker.TouchMove(in, 8, {510, 510});
  tracker.TouchMove(in, 7, {120, 110});
  // Lifting the second finger must not release the pointer, which is still held after the next
  // tick.
  tracker.TouchUp(in, 8, {510, 510});
  world.Tick(0.016f);
  EXPECT_TRUE(in.PointerHeld());
  EXPECT_EQ(in.PointerPosition(), (Vec2{120, 110}));
  tracker.TouchUp(in, 7, {130, 110});
  world.Tick(0.016f);
  EXPECT_TRUE(in.PointerUp());
  EXPECT_EQ(in.PointerPosition(), (Vec2{130, 110}));

  tracker.MouseButton(in, 3, true, {1, 1});  // right button: not the pointer
  world.Tick(0.016f);
  EXPECT_FALSE(in.PointerHeld());
  tracker.MouseButton(in, PointerTracker::kLeftButton, true, {40, 60});
  world.Tick(0.016f);
  EXPECT_TRUE(in.PointerDown());
  // Ends the press without a button release, and the world sees an ordinary up.
  tracker.Cancel(in);
  world.Tick(0.016f);
  EXPECT_TRUE(in.PointerUp());

  // Screen positions count y from the bottom: 1920 - 30 = 1890. The normalised form also scales by
  // the screen: 0.5 x 1000 = 500 and (1 - 0.25) x 2000 = 1500.
  EXPECT_EQ(PointerTracker::FromTopLeft({10, 30}, {1080, 1920}), (Vec2{10, 1890}));
  EXPECT_EQ(PointerTracker::FromNormalisedTopLeft({0.5f, 0.25f}, {1000, 2000}), (Vec2{500, 1500}));
}

}  // namespace
}  // namespace hd
