// The synthesised clips kept on disk: read back as written, never served for
// another recipe, a damaged file made again.
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <filesystem>
#include <fstream>

#include "CacheFolder.h"
#include "platform/audio/SoundCache.h"
#include "platform/audio/Synth.h"
#include "platform/audio/SynthClips.h"

namespace hd {
namespace fs = std::filesystem;
namespace {

struct SoundCacheFolder : test::CacheFolder {
  SoundCacheFolder() : test::CacheFolder("HD_SOUND_CACHE", "hd_sound_cache") {}
};

std::vector<AudioClip> Two() {
  return {AudioClip{"a", 22050, 1, {1, -2, 3}}, AudioClip{"bb", 44100, 2, {32767, -32768}}};
}

TEST(SoundCache, ReadsBackWhatWasWrittenAndNothingElse) {
  struct Case {
    const char* name;
    uint64_t key;
    std::vector<std::string_view> names;
    void (*spoil)(const fs::path&);
    bool hit;
  } cases[] = {
      {"as written", 7, {"a", "bb"}, nullptr, true},
      {"another recipe", 8, {"a", "bb"}, nullptr, false},
      {"other names", 7, {"a", "b"}, nullptr, false},
      {"fewer clips", 7, {"a"}, nullptr, false},
      {"a sample changed",
       7,
       {"a", "bb"},
       [](const fs::path& f) {
         std::fstream io(f, std::ios::in | std::ios::out | std::ios::binary);
         io.seekp(40);
         io.put('\x55');
       },
       false},
      {"cut short", 7, {"a", "bb"}, [](const fs::path& f) { fs::resize_file(f, fs::file_size(f) - 3); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SoundCacheFolder folder;
    WriteSoundCache(7, Two());
    if (c.spoil) c.spoil(folder.OnlyFile());
    std::vector<AudioClip> read;
    ASSERT_EQ(ReadSoundCache(c.key, c.names, read), c.hit);
    if (!c.hit) continue;
    ASSERT_EQ(read.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
      EXPECT_EQ(read[i].name, Two()[i].name);
      EXPECT_EQ(read[i].sampleRate, Two()[i].sampleRate);
      EXPECT_EQ(read[i].channels, Two()[i].channels);
      EXPECT_EQ(read[i].samples, Two()[i].samples);
    }
  }
}

// Found by fuzzing: a clip without samples was copied from a null buffer.
// A file whose checksum holds but whose clip no player could play (no
// channels, no sample rate) is not served either.
TEST(SoundCache, AnEmptyClipReadsBackAndAnUnplayableOneIsRefused) {
  const struct {
    AudioClip clip;
    bool hit;
  } cases[] = {
      {AudioClip{"a", 22050, 1, {}}, true},
      {AudioClip{"a", 22050, 0, {1, 2}}, false},
      {AudioClip{"a", 0, 1, {1, 2}}, false},
      {AudioClip{"a", 44100, -2, {1, 2}}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.clip.sampleRate) + " Hz, " + std::to_string(c.clip.channels) + " channels");
    SoundCacheFolder folder;
    WriteSoundCache(9, {c.clip});
    std::vector<AudioClip> read;
    ASSERT_EQ(ReadSoundCache(9, {"a"}, read), c.hit);
    if (c.hit) {
      EXPECT_TRUE(read.at(0).samples.empty());
    }
  }
}

// Found by fuzzing: a file whose last clip reads its sample count out of the
// checksum asked for 2^62 samples. The fixture is the file without its
// checksum, sealed here as a good file would be.
TEST(SoundCache, AClipReachingIntoTheChecksumIsRefused) {
  std::ifstream in(HD_TESTS_DIR "/platform/audio/fixtures/sound_cache_fields_in_checksum.bin", std::ios::binary);
  std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GE(file.size(), 16u);
  uint64_t key = 0;
  std::memcpy(&key, file.data() + 8, sizeof key);
  const uint64_t sum = SoundCacheChecksum(file);
  file.append(reinterpret_cast<const char*>(&sum), sizeof sum);
  SoundCacheFolder folder;
  fs::create_directories(folder.dir);
  std::ofstream(SoundCacheFile(key), std::ios::binary) << file;
  std::vector<AudioClip> read;
  EXPECT_FALSE(ReadSoundCache(key, {"click", "engine"}, read));
}

// The key follows every number a recipe passes, so a tuned recipe is never
// served the old samples; taking it makes no samples.
TEST(SoundCache, TheRecipeKeyFollowsEveryNumberOfTheRecipe) {
  auto recipe = [](float hz, float noiseDecay, uint32_t seed) {
    return synth::RecipeKey([&] {
      synth::Buffer b(0.5f);
      synth::Tone t;
      t.fromHz = t.toHz = hz;
      synth::AddTone(b, t);
      synth::Noise n;
      n.decay = noiseDecay;
      synth::AddNoise(b, n, seed);
      EXPECT_TRUE(b.s.empty());
      synth::ToClip("x", b, 0.9f);
    });
  };
  const uint64_t base = recipe(440, 0.05f, 1);
  EXPECT_EQ(recipe(440, 0.05f, 1), base);
  EXPECT_NE(recipe(441, 0.05f, 1), base);
  EXPECT_NE(recipe(440, 0.06f, 1), base);
  EXPECT_NE(recipe(440, 0.05f, 2), base);
  // Outside a key the blocks make samples again.
  synth::Buffer b(0.1f);
  synth::AddTone(b, synth::Tone{});
  EXPECT_FALSE(b.s.empty());
}

}  // namespace
}  // namespace hd
