// A sound player's state as the headless mixer keeps it: the same state the
// device output follows.
#include <gtest/gtest.h>

#include <cstdlib>

#include "core/Audio.h"
#include "core/Log.h"
#include "core/SceneObject.h"
#include "platform/audio/InstallAudio.h"

namespace hd {
namespace {

// Drives SoundPlayer through a World and reads back its flags, its time and the gain Audio would
// put out. The fixture installs Audio without a device, adds two clips of known length and makes
// one player; tests then set fields, call Play, Pause, Resume or Stop, and move time on with
// world.Tick. Tone fills its clips with one constant value, since only their length matters here.
// The last two tests leave the fixture: one has no Audio installed, the other runs the same states
// through a real device.
AudioClip Tone(std::string name, float seconds) {
  AudioClip c;
  c.name = std::move(name);
  c.sampleRate = 22050;
  c.samples.assign(static_cast<size_t>(seconds * 22050), 1000);
  return c;
}

class SoundPlayerTest : public ::testing::Test {
 protected:
  // Audio goes into the world before the player is made, and the clips are registered before any
  // test calls Play, which looks the clip up by name.
  void SetUp() override {
    Log::SetEcho(false);
    Log::Clear();
    audio = InstallAudio(world, false);
    audio->AddClip(Tone("one_second", 1.0f));
    audio->AddClip(Tone("half_second", 0.5f));
    player = world.CreateObject("speaker")->AddComponent<SoundPlayer>();
    player->clip = "one_second";
  }
  // With the default step, frames read as tenths of a second: Run(5) is 0.5 s.
  void Run(int frames, float dt = 0.1f) {
    for (int i = 0; i < frames; ++i) world.Tick(dt);
  }

  World world;
  // Both pointers are borrowed; nothing here deletes them. Each test gets a new fixture, and with
  // it a new world.
  Audio* audio = nullptr;
  SoundPlayer* player = nullptr;
};

TEST_F(SoundPlayerTest, StateThroughPlayPauseResumeStopAndTheClipEnding) {
  EXPECT_FALSE(player->isPlaying());
  player->Play();
  EXPECT_TRUE(player->isPlaying());
  EXPECT_FLOAT_EQ(audio->OutputGain(*player), 1.0f);
  Run(5);
  EXPECT_NEAR(player->time(), 0.5f, 1e-4);

  player->Pause();
  EXPECT_FALSE(player->isPlaying());
  EXPECT_TRUE(player->isPaused());
  EXPECT_EQ(audio->OutputGain(*player), 0.0f);
  // 2 s of frames against the 0.5 s left in the clip: if pausing did not hold the time, the clip
  // would have ended.
  Run(20);  // held well past the clip's length
  EXPECT_TRUE(player->isPaused());
  EXPECT_NEAR(player->time(), 0.5f, 1e-4);

  player->Resume();
  EXPECT_TRUE(player->isPlaying());
  Run(3);
  EXPECT_NEAR(player->time(), 0.8f, 1e-4);
  EXPECT_TRUE(player->isPlaying());
  // 0.8 + 0.3 = 1.1 s. On ending by itself the player goes back to time 0, not to the clip's
  // length, and leaves the active count, just as after Stop.
  Run(3);  // past 1 s: a clip that does not loop ends by itself
  EXPECT_FALSE(player->isPlaying());
  EXPECT_FALSE(player->isPaused());
  EXPECT_EQ(player->time(), 0.0f);
  EXPECT_EQ(audio->activeCount(), 0u);

  player->Resume();  // nothing to resume
  EXPECT_FALSE(player->isPlaying());
  player->Play();
  Run(2);
  player->Stop();
  EXPECT_FALSE(player->isPlaying());
  EXPECT_EQ(player->time(), 0.0f);
  EXPECT_EQ(audio->activeCount(), 0u);
}

// One player and one world serve all cases, so each case sets every field it depends on and ends
// with Stop.
TEST_F(SoundPlayerTest, PitchLoopAndClocksDecideWhenAClipEnds) {
  struct Case {
    const char* what;
    float pitch;
    bool loop;
    float timeScale;
    int frames;  // of 0.1 s
    bool playing;
    float time;
  };
  // The time is the position in the clip, not the time elapsed. Pitch 2 covers 6 x 0.1 x 2 = 1.2 s
  // and is past the end; pitch 0.5 covers 15 x 0.1 x 0.5 = 0.75 s. The loop has run 2.5 s and
  // stands at 0.5. Pitch 0 moves 0.05 s in 5 s, a rate of 0.01.
  const Case cases[] = {
      {"pitch 1 before the end", 1.0f, false, 1.0f, 9, true, 0.9f},
      {"pitch 2 ends in half the time", 2.0f, false, 1.0f, 6, false, 0.0f},
      {"pitch 0.5 takes twice as long", 0.5f, false, 1.0f, 15, true, 0.75f},
      {"a loop wraps round", 1.0f, true, 1.0f, 25, true, 0.5f},
      {"pitch 0 still moves, slowly", 0.0f, false, 1.0f, 50, true, 0.05f},
      {"a stopped game clock does not hold sounds", 1.0f, false, 0.0f, 5, true, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    world.SetTimeScale(c.timeScale);
    player->pitch = c.pitch;
    player->loop = c.loop;
    player->Play();
    Run(c.frames);
    EXPECT_EQ(player->isPlaying(), c.playing);
    EXPECT_NEAR(player->time(), c.time, 1e-3);
    player->Stop();
  }
}

TEST_F(SoundPlayerTest, MuteGroupsAndApplicationPauseShapeTheOutput) {
  player->volume = 0.8f;
  player->outputGroup = "SFX";
  player->Play();
  EXPECT_FLOAT_EQ(audio->OutputGain(*player), 0.8f);
  audio->SetGroupVolume("SFX", 0.5f);
  audio->SetGroupVolume("Master", 0.5f);
  // Player, group and Master volumes multiply: 0.8 x 0.5 x 0.5 = 0.2.
  EXPECT_FLOAT_EQ(audio->OutputGain(*player), 0.2f);

  player->mute = true;  // silent, yet the sound goes on
  Run(3);
  EXPECT_TRUE(player->isPlaying());
  EXPECT_EQ(audio->OutputGain(*player), 0.0f);
  EXPECT_NEAR(player->time(), 0.3f, 1e-4);
  player->mute = false;
  EXPECT_FLOAT_EQ(audio->OutputGain(*player), 0.2f);

  // Pausing the world freezes the time, unlike a time scale of 0, under which sounds go on.
  world.SetPaused(true);  // the application in the background holds every sound
  Run(3);
  EXPECT_NEAR(player->time(), 0.3f, 1e-4);
  EXPECT_EQ(audio->OutputGain(*player), 0.0f);
  world.SetPaused(false);
  Run(1);
  EXPECT_NEAR(player->time(), 0.4f, 1e-4);

  // "" plays on Master alone; an unknown group does too, with one warning.
  player->outputGroup = "";
  // 0.8 x 0.5 for Master alone. The group is changed without a new Play, so the gain follows the
  // field as it stands.
  EXPECT_FLOAT_EQ(audio->OutputGain(*player), 0.4f);
  player->outputGroup = "Voices";
  player->Play();
  // The second Play meets the same unknown group and must not warn again.
  player->Play();
  EXPECT_FLOAT_EQ(audio->OutputGain(*player), 0.4f);
  EXPECT_EQ(Log::Lines(LogLevel::Warning).size(), 1u);
  EXPECT_TRUE(Log::Contains("Voices"));
  EXPECT_FALSE(audio->HasGroup("Voices"));
}

TEST_F(SoundPlayerTest, PlayCutsOffWhatWasPlayingAndTakesTheNewClip) {
  player->Play();
  Run(4);
  player->clip = "half_second";  // a new clip waits for the next Play
  Run(2);
  // 0.4 + 0.2 = 0.6 s lies beyond the end of the half-second clip, so the old one must still be
  // playing.
  EXPECT_NEAR(player->time(), 0.6f, 1e-4);
  player->Play();
  EXPECT_EQ(player->time(), 0.0f);
  Run(6);
  EXPECT_FALSE(player->isPlaying());

  player->Play();
  player->clip = "no_such_clip";
  player->Play();  // cut off, and nothing to play instead
  // Asks for the missing clip a second time; the warning count below stays at one.
  player->Play();
  EXPECT_FALSE(player->isPlaying());
  EXPECT_EQ(Log::Lines(LogLevel::Warning).size(), 1u);
  EXPECT_TRUE(Log::Contains("no_such_clip"));
}

TEST_F(SoundPlayerTest, SwitchingOffStopsAndComingBackPlaysOnAwakeAgain) {
  player->playOnAwake = true;
  player->loop = true;
  // playOnAwake was set after the player was made, so it takes an off and on again for it to act.
  player->object()->SetActive(false);
  player->object()->SetActive(true);
  EXPECT_TRUE(player->isPlaying());
  Run(3);
  player->object()->SetActive(false);
  EXPECT_FALSE(player->isPlaying());
  player->Play();  // a switched-off player stays quiet
  EXPECT_FALSE(player->isPlaying());
  player->object()->SetActive(true);
  EXPECT_TRUE(player->isPlaying());
  // Coming back starts the clip afresh; the 0.3 s played before are not resumed.
  EXPECT_EQ(player->time(), 0.0f);

  // The player is still looping here, so only its removal can bring the count to 0.
  world.Destroy(player->object());
  Run(1);
  EXPECT_EQ(audio->activeCount(), 0u);
}

TEST(SoundPlayerWithoutService, KeepsItsFlags) {
  World world;
  auto* p = world.CreateObject("speaker")->AddComponent<SoundPlayer>();
  // With no Audio in the world the name is not looked up: Play sets the flag even for a clip that
  // does not exist.
  p->clip = "anything";
  p->Play();
  EXPECT_TRUE(p->isPlaying());
  p->Pause();
  EXPECT_TRUE(p->isPaused());
  p->Resume();
  world.Tick(5.0f);  // no mixer clock: nothing ends it
  EXPECT_TRUE(p->isPlaying());
  p->Stop();
  EXPECT_FALSE(p->isPlaying());
}

// The one test that opens a device: OpenAL's null driver unless the caller
// chose another, so nothing is heard; a machine without even that skips.
TEST(AudioDevice, PlaysTheSameStateThroughTheDevice) {
  ::setenv("ALSOFT_DRIVERS", "null", 0);
  Log::SetEcho(false);
  Log::Clear();
  World world;
  // The driver variable is set before this call because OpenAL Soft reads it as it starts.
  Audio* audio = InstallAudio(world, true);
  if (!audio->hasDevice()) {
    EXPECT_TRUE(Log::Contains("runs silent"));
    GTEST_SKIP() << "no sound device here";
  }
  std::vector<SoundPlayer*> players;
  for (const char* clip : {"dig", "engine_idle", "music"}) {
    auto* p = world.CreateObject(clip)->AddComponent<SoundPlayer>();
    p->clip = clip;
    p->loop = std::string(clip) != "dig";
    p->Play();
    players.push_back(p);
  }
  // 30 ticks make 0.5 s of world time, though the loop does not wait for real time. The end of
  // "dig" thus comes from the ticks, not from the device having played it.
  for (int i = 0; i < 30; ++i) world.Tick(1.0f / 60);
  EXPECT_FALSE(players[0]->isPlaying());  // 0.3 s of thud is over
  EXPECT_TRUE(players[1]->isPlaying());
  // Volume and pitch change in the middle of a sound, and the next tick has to carry them over to
  // the device.
  players[1]->volume = 0.3f;
  players[1]->pitch = 1.5f;
  players[2]->Pause();
  world.Tick(1.0f / 60);
  players[2]->Resume();
  players[1]->Stop();
  world.Tick(1.0f / 60);
  EXPECT_TRUE(players[2]->isPlaying());
  // "dig" has ended and "engine_idle" was stopped, which leaves "music".
  EXPECT_EQ(audio->activeCount(), 1u);
  EXPECT_EQ(Log::Count(LogLevel::Warning) + Log::Count(LogLevel::Error), 0u);
}

}  // namespace
}  // namespace hd
