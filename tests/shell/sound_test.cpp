// Sound effects on the round-robin pool, mute, the in-game effect and the music toggle.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "core/SoundPlayer.h"
#include "core/UiImage.h"
#include "core/World.h"
#include "platform/audio/InstallAudio.h"
#include "shell/IngameSFX.h"
#include "shell/MusicManager.h"
#include "shell/PlayerPrefKeys.h"
#include "shell/SFXManager.h"

namespace hd {
namespace {

using Keys = PlayerPrefKeys;

// Exercises the sound-effect pool, the in-game effect and the music toggle by reading the state of
// the SoundPlayer components. Each fixture's Make stores an optional earlier choice, builds the
// objects, fills the manager's fields and runs one frame, in which the stored choice takes effect.
// SFXManager hands clips to its players in turn, and IngameSFX plays through that same pool behind
// its own mute flag. MusicManager instead pauses and resumes a single looping player. OneClip
// makes the simplest record: one clip, with the other fields at their defaults.
SFXClip OneClip(std::string name) {
  SFXClip c;
  c.clips = {std::move(name)};
  return c;
}

class SFXTest : public ::testing::Test {
 protected:
  // The manager with `players` players; `stored` is the SFX_STATE on disk (-1: none).
  SFXManager* Make(int players, int stored = -1) {
    if (stored >= 0) world.prefs().Set(Keys::SFXState, stored);
    SceneObject* o = world.CreateObject("SFX");
    button = world.CreateObject("SoundButton")->AddComponent<UiImage>();
    for (int i = 0; i < players; ++i)
      sources.push_back(world.CreateObject("Source", o)->AddComponent<SoundPlayer>());
    SFXManager* sfx = o->AddComponent<SFXManager>();
    // The sources, sprites and button are filled in after the component is added but before the
    // first frame, which is when the mute state is applied to them.
    for (SoundPlayer* s : sources) sfx->Sources.push_back(s);
    sfx->muteSprite = "sound_off";
    sfx->unmuteSprite = "sound_on";
    sfx->sfxBtnIMG = button;
    // Subscribed before the frame below, so the notification sent at the start is recorded as the
    // first entry in changes.
    sfx->OnSFXStateChanged.Add([this](bool m) { changes.push_back(m); });
    world.Tick(1 / 60.f);
    return sfx;
  }
  World world;
  std::vector<SoundPlayer*> sources;
  UiImage* button = nullptr;
  std::vector<bool> changes;
};

TEST_F(SFXTest, PlayersAreHandedOutInTurnAndTheOldestIsCutOff) {
  SFXManager* sfx = Make(3);
  for (const char* name : {"a", "b", "c", "d"}) sfx->PlayClip(OneClip(name));
  EXPECT_EQ(sources[0]->clip, "d");  // the fourth took the first player over
  EXPECT_EQ(sources[1]->clip, "b");
  EXPECT_EQ(sources[2]->clip, "c");
  // curAS is the index of the next player to use: after four clips on three players it is 4 % 3 =
  // 1.
  EXPECT_EQ(sfx->curAS, 1);
  for (SoundPlayer* s : sources) EXPECT_TRUE(s->isPlaying());
}

TEST_F(SFXTest, VolumeAndPitchAreDrawnWithinTheirRangesAndClipsAtRandom) {
  SFXManager* sfx = Make(2);
  SFXClip plain = OneClip("hit");
  for (int i = 0; i < 20; ++i) {
    sfx->PlayClip(plain);
    // Finds the player just used. curAS already points at the next one, and with two players one
    // step forward equals one step back: curAS 1 gives index 0.
    SoundPlayer* s = sources[static_cast<size_t>((sfx->curAS + 1) % 2)];
    EXPECT_EQ(s->volume, 1.0f);
    EXPECT_EQ(s->pitch, 1.0f);
    EXPECT_EQ(s->clip, "hit");
    EXPECT_EQ(s->outputGroup, "");
  }
  SFXClip varied;
  varied.clips = {"x", "y"};
  varied.volume = {0.5f, 0.8f};
  varied.pitch = {0.9f, 1.1f};
  varied.audioMixer = "SFX";
  // Started outside the volume range on opposite sides, so the first draw replaces both.
  float lo = 1, hi = 0;
  std::set<std::string> heard;
  // Enough draws to make the range checks below dependable: the lowest 0.05 of a range 0.3 wide is
  // a sixth of it, and an even draw would practically never miss that 200 times.
  for (int i = 0; i < 200; ++i) {
    sfx->PlayClip(varied);
    SoundPlayer* s = sources[static_cast<size_t>((sfx->curAS + 1) % 2)];
    ASSERT_GE(s->volume, 0.5f);
    ASSERT_LE(s->volume, 0.8f);
    ASSERT_GE(s->pitch, 0.9f);
    ASSERT_LE(s->pitch, 1.1f);
    EXPECT_EQ(s->outputGroup, "SFX");
    lo = std::min(lo, s->volume);
    hi = std::max(hi, s->volume);
    heard.insert(s->clip);
  }
  EXPECT_LT(lo, 0.55f);
  EXPECT_GT(hi, 0.75f);
  EXPECT_EQ(heard, (std::set<std::string>{"x", "y"}));
}

TEST_F(SFXTest, MutedEffectsAreDroppedWithoutAdvancingThePool) {
  SFXManager* sfx = Make(3);
  sfx->PlayClip(OneClip("a"));
  sfx->SetMute(true);
  EXPECT_EQ(button->sprite, "sound_off");
  for (SoundPlayer* s : sources) EXPECT_TRUE(s->mute);
  // Both forms of PlayClip must drop the clip. The index stays at 1, where the first clip left it,
  // so the next audible clip goes to player 1.
  sfx->PlayClip(OneClip("b"));
  sfx->PlayClip("c", 0.5f);
  EXPECT_EQ(sfx->curAS, 1);
  EXPECT_FALSE(sources[1]->isPlaying());
  sfx->ToggleSFX();
  EXPECT_FALSE(sfx->IsMuted());
  EXPECT_EQ(button->sprite, "sound_on");
  sfx->PlayClip(OneClip("d"));
  EXPECT_EQ(sources[1]->clip, "d");
  // The stored value is the inverse of muted: 1 means effects are on, 0 means muted.
  EXPECT_EQ(world.prefs().Get(Keys::SFXState), 1);
  EXPECT_EQ(changes, (std::vector<bool>{false, true, false}));  // the first from the start
}

TEST_F(SFXTest, TheStoredChoiceIsAppliedWhenTheSceneStarts) {
  SFXManager* fresh = Make(1);
  EXPECT_FALSE(fresh->muted);
  EXPECT_EQ(world.prefs().Get(Keys::SFXState, -1), 1);  // a first run stores it at once
  EXPECT_EQ(button->sprite, "sound_on");
}

TEST_F(SFXTest, AStoredMuteStartsMuted) {
  SFXManager* sfx = Make(2, 0);
  EXPECT_TRUE(sfx->IsMuted());
  EXPECT_TRUE(sources[0]->mute && sources[1]->mute);
  EXPECT_EQ(button->sprite, "sound_off");
}

TEST_F(SFXTest, EmptyRecordsPoolsAndGapsAreIgnored) {
  SFXManager* sfx = Make(2);
  // A record without clips leaves nothing to choose from, so the turn must not pass to the next
  // player.
  sfx->PlayClip(SFXClip{});
  EXPECT_EQ(sfx->curAS, 0);
  sfx->PlayClip("", 1.0f);
  EXPECT_EQ(sfx->curAS, 0);
  // The pointer in sources[0] must not be used from here on; only sources[1] is read below.
  world.DestroyImmediate(sources[0]->object());
  sfx->PlayClip(OneClip("a"));  // the destroyed player is skipped over
  sfx->PlayClip(OneClip("b"));
  EXPECT_EQ(sources[1]->clip, "b");
  sfx->Sources.clear();
  // There is nothing to assert: with no players there is no index to wrap, and the call just has
  // to return.
  sfx->PlayClip(OneClip("c"));
}

TEST_F(SFXTest, TheSecondManagerRemovesItselfAndTheFirstStays) {
  SFXManager* first = Make(1);
  SceneObject* copy = world.CreateObject("SFX copy");
  copy->AddComponent<SFXManager>();
  // The duplicate is gone once this frame has run, while Instance still refers to the first
  // manager.
  world.Tick(1 / 60.f);
  EXPECT_EQ(SFXManager::Instance.Get(), first);
  EXPECT_EQ(world.Find("SFX copy"), nullptr);
}

TEST_F(SFXTest, PlayingAGivenClipKeepsThePitchAndGroup) {
  SFXManager* sfx = Make(1);
  SFXClip c = OneClip("a");
  // Equal ends turn the random range into a fixed pitch, so the value can be compared after the
  // second clip.
  c.pitch = {1.5f, 1.5f};
  c.audioMixer = "SFX";
  sfx->PlayClip(c);
  // This form sets only the clip and the volume; pitch and group remain from the record played
  // before on the same player.
  sfx->PlayClip("b", 0.3f);
  EXPECT_EQ(sources[0]->clip, "b");
  EXPECT_FLOAT_EQ(sources[0]->volume, 0.3f);
  EXPECT_FLOAT_EQ(sources[0]->pitch, 1.5f);
  EXPECT_EQ(sources[0]->outputGroup, "SFX");
}

TEST_F(SFXTest, TheInGameEffectFollowsItsOwnMuteChoice) {
  SFXManager* sfx = Make(1);
  // Changed after the SFXManager has started unmuted, so the silence below comes from the flag of
  // IngameSFX and not from the manager.
  world.prefs().Set(Keys::SFXState, 0);
  IngameSFX* ingame = world.CreateObject("Ingame")->AddComponent<IngameSFX>();
  ingame->tempSFX = OneClip("temp");
  world.Tick(1 / 60.f);
  EXPECT_TRUE(ingame->muted);
  ingame->PlayTempSFX();
  EXPECT_EQ(sources[0]->clip, "");
  // The argument is the mute flag, so false switches effects on and stores 1.
  ingame->SetSFX(false);
  EXPECT_EQ(world.prefs().Get(Keys::SFXState), 1);
  ingame->PlayTempSFX();
  EXPECT_EQ(sources[0]->clip, "temp");
  // With a single player the index wraps straight back: (0 + 1) % 1 = 0.
  EXPECT_EQ(sfx->curAS, 0);
  EXPECT_EQ(IngameSFX::Instance.Get(), ingame);
}

class MusicTest : public ::testing::Test {
 protected:
  MusicManager* Make(int stored = -1) {
    InstallAudio(world, false);
    if (stored >= 0) world.prefs().Set(Keys::MusicState, stored);
    SceneObject* o = world.CreateObject("Music");
    player = o->AddComponent<SoundPlayer>();
    player->clip = "music";
    player->loop = true;
    button = world.CreateObject("MusicButton")->AddComponent<UiImage>();
    MusicManager* m = o->AddComponent<MusicManager>();
    m->musicAudioSource = player;
    m->musicIMG = button;
    // The sprite fields read the other way round from their names: muteIMG is shown while the
    // music is on, unmuteIMG while it is off.
    m->muteIMG = "music_on";
    m->unmuteIMG = "music_off";
    world.Tick(1 / 60.f);
    return m;
  }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) world.Tick(1 / 60.f);
  }
  World world;
  SoundPlayer* player = nullptr;
  UiImage* button = nullptr;
};

TEST_F(MusicTest, StartsOnByDefaultAndPausesAndResumesWhereItWas) {
  MusicManager* m = Make();
  EXPECT_TRUE(m->isOn);
  EXPECT_TRUE(player->isPlaying());
  EXPECT_EQ(button->sprite, "music_on");
  EXPECT_FALSE(world.prefs().Has(Keys::MusicState));  // read, not written, at start
  // About one second of playing, which puts the position well past the 0.5 checked below.
  Run(60);
  m->ToggleMusic();
  EXPECT_FALSE(m->isOn);
  EXPECT_TRUE(player->isPaused());
  EXPECT_EQ(button->sprite, "music_off");
  EXPECT_EQ(world.prefs().Get(Keys::MusicState, -1), 0);
  const float heldAt = player->time();
  EXPECT_GT(heldAt, 0.5f);
  // Half a second of frames while paused; a position that kept running would no longer equal
  // heldAt.
  Run(30);
  m->ToggleMusic();
  EXPECT_TRUE(player->isPlaying());
  EXPECT_FLOAT_EQ(player->time(), heldAt);  // resumed, not restarted
  EXPECT_EQ(button->sprite, "music_on");
  EXPECT_EQ(world.prefs().Get(Keys::MusicState), 1);
}

TEST_F(MusicTest, AStoredOffStaysSilentUntilSwitchedOn) {
  MusicManager* m = Make(0);
  EXPECT_FALSE(m->isOn);
  EXPECT_FALSE(player->isPlaying());
  EXPECT_EQ(button->sprite, "music_off");
  m->ToggleMusic();
  EXPECT_TRUE(player->isPlaying());
  // The player had never started, so switching on begins at the start of the clip instead of
  // resuming.
  EXPECT_FLOAT_EQ(player->time(), 0.0f);
  EXPECT_EQ(world.prefs().Get(Keys::MusicState), 1);
}

}  // namespace
}  // namespace hd
