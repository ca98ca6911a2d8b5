// Where clips come from: WAV files (read strictly, refused clearly) and the
// sounds made at start.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "core/Audio.h"
#include "core/Log.h"
#include "platform/audio/InstallAudio.h"
#include "platform/audio/SynthClips.h"
#include "platform/audio/Wav.h"

namespace hd {
namespace fs = std::filesystem;
namespace {

// Checks the two origins of clips: WAV bytes, and the sounds InstallAudio makes itself. The parser
// tests encode the Stereo clip with EncodeWav, damage a copy of the bytes with Put16, Put32 or a
// resize, and compare the error text from ParseWav. The folder tests write such bytes under a
// temporary root, let InstallAudio load them, and then look clips up by name and read the shared
// Log for what was refused. The last test walks the samples of each synthesised clip to check its
// loudness and how it ends.
AudioClip Stereo() {
  AudioClip c;
  c.sampleRate = 44100;
  c.channels = 2;
  c.samples = {0, 1, -1, 32767, -32768, 1234, 42, -42};
  return c;
}

// Lowest byte first, the order WAV files use: 42 becomes 2A 00 00 00. It overwrites bytes that
// must already exist, as b[] neither grows the vector nor checks the range.
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}
void Put16(std::vector<uint8_t>& b, size_t at, uint16_t v) {
  b[at] = static_cast<uint8_t>(v);
  b[at + 1] = static_cast<uint8_t>(v >> 8);
}

// An ofstream does not create folders, so the parents are made first. The stream is a temporary,
// closed at the end of its statement, so the file is complete when this returns.
void WriteFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

TEST(Wav, ReadsWhatItWritesAndSkipsChunksItDoesNotNeed) {
  const AudioClip original = Stereo();
  std::vector<uint8_t> bytes = EncodeWav(original);
  WavResult plain = ParseWav(bytes.data(), bytes.size());
  ASSERT_TRUE(plain.ok) << plain.error;
  EXPECT_EQ(plain.clip.samples, original.samples);
  EXPECT_EQ(plain.clip.channels, 2);
  EXPECT_EQ(plain.clip.sampleRate, 44100);

  // An odd-sized chunk (padded) between fmt and data, as editors write them.
  std::vector<uint8_t> extra(bytes.begin(), bytes.begin() + 36);
  // The size field says 3, and the fourth body byte is padding that RIFF leaves out of the count.
  // A reader that stepped 8 + 3 bytes instead of 8 + 4 would look for "data" one byte too early.
  for (uint8_t b : {'L', 'I', 'S', 'T', '\3', '\0', '\0', '\0', 'a', 'b', 'c', '\0'}) extra.push_back(b);
  extra.insert(extra.end(), bytes.begin() + 36, bytes.end());
  WavResult padded = ParseWav(extra.data(), extra.size());
  ASSERT_TRUE(padded.ok) << padded.error;
  EXPECT_EQ(padded.clip.samples, original.samples);
}

TEST(Wav, RefusesWhatItCannotPlayAndSaysWhereAndWhy) {
  // The 16 bytes of samples start at 44, after the data chunk's 8-byte header, so the whole file
  // is 60 bytes long.
  const std::vector<uint8_t> good = EncodeWav(Stereo());  // fmt body at 20, data chunk at 36
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* error;
  };
  // Copies the good file for each case, so one case's damage never reaches the next.
  auto with = [&](auto change) {
    std::vector<uint8_t> b = good;
    change(b);
    return b;
  };
  // Each case breaks one rule and names the byte the message must point at. Truncated, for
  // example: 60 - 3 leaves 57 bytes, and 57 - 44 = 13 of the 16 promised. For the frame size, 2
  // channels of 2 bytes make 4.
  const Case cases[] = {
      {"empty", {}, "at byte 0: expected \"RIFF\""},
      {"another format", with([](auto& b) { b[3] = 'X'; }), "not a WAV file"},
      {"not wave", with([](auto& b) { b[8] = 'A'; }), "at byte 8: expected \"WAVE\""},
      {"float samples", with([](auto& b) { Put16(b, 20, 3); }),
       "at byte 20: expected PCM samples (format 1), found format 3"},
      {"three channels", with([](auto& b) { Put16(b, 22, 3); }), "at byte 22: expected 1 or 2 channels, found 3"},
      {"8-bit", with([](auto& b) { Put16(b, 34, 8); }), "at byte 34: expected 16-bit samples, found 8-bit"},
      {"bad frame size", with([](auto& b) { Put16(b, 32, 2); }), "at byte 32: expected 4 bytes per frame, found 2"},
      {"no sample rate", with([](auto& b) { Put32(b, 24, 0); }), "at byte 24: expected a sample rate"},
      {"truncated", with([](auto& b) { b.resize(b.size() - 3); }),
       "at byte 40: chunk \"data\" says 16 bytes but only 13 remain"},
      {"half a frame", with([](auto& b) {
         // Six bytes are one and a half frames of 4. The file is cut to 44 + 6 = 50 bytes and the
         // RIFF size set to 50 - 8 = 42, so the sizes agree and just the frame rule is broken.
         Put32(b, 40, 6);
         b.resize(50);
         Put32(b, 4, 42);
       }),
       "at byte 40: expected whole frames of 4 bytes"},
      {"no data", with([](auto& b) { b.resize(36); }), "expected a \"data\" chunk, found none"},
      {"data first", with([](auto& b) { std::copy_n("data", 4, b.begin() + 12); }),
       "at byte 12: expected the \"fmt \" chunk before"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The empty case passes size 0 with a data pointer that may be null.
    WavResult r = ParseWav(c.bytes.data(), c.bytes.size());
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
  }
}

class SoundFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The log is shared by the whole process, so it is cleared for the error count below to cover
    // this test alone.
    Log::SetEcho(false);
    Log::Clear();
    // The process id keeps test runs going on at the same time out of each other's folder; the
    // removal that follows clears what an earlier run with the same id left.
    root = fs::temp_directory_path() / ("hd_sounds_" + std::to_string(::getpid()));
    fs::remove_all(root);
  }
  void TearDown() override { fs::remove_all(root); }
  fs::path root;
};

TEST_F(SoundFolderTest, LoadsGoodFilesByPathSkipsBadOnesAndStaysInsideTheFolder) {
  AudioClip mono;
  mono.sampleRate = 8000;
  // 800 samples at 8000 a second last 0.1 s, the length checked below.
  mono.samples.assign(800, 500);
  const fs::path sounds = root / "content" / "sounds";
  WriteFile(sounds / "horn.wav", EncodeWav(mono));
  WriteFile(sounds / "machine" / "beep.wav", EncodeWav(mono));
  WriteFile(sounds / "dig.wav", EncodeWav(mono));  // takes the place of the made one
  WriteFile(sounds / "broken.wav", {'R', 'I', 'F', 'F', 0, 0});
  WriteFile(sounds / "notes.txt", {'h', 'i'});
  WriteFile(root / "elsewhere" / "secret.wav", EncodeWav(mono));
  // The link itself lies inside the sounds folder and points at a good WAV, so only following it
  // to its target gives a reason to refuse it.
  fs::create_symlink(root / "elsewhere" / "secret.wav", sounds / "escape.wav");

  World world;
  // Clips are named by their path below "sounds", without the extension and with '/' between
  // folders.
  Audio* audio = InstallAudio(world, false, (root / "content").string());
  ASSERT_TRUE(audio->FindClip("horn"));
  ASSERT_TRUE(audio->FindClip("machine/beep"));
  EXPECT_EQ(audio->FindClip("horn")->length(), 0.1f);
  // 8000 is the rate of the file written above, which shows that the file won.
  EXPECT_EQ(audio->FindClip("dig")->sampleRate, 8000);
  EXPECT_FALSE(audio->FindClip("broken"));
  EXPECT_FALSE(audio->FindClip("escape"));
  EXPECT_FALSE(audio->FindClip("notes"));

  const auto errors = Log::Lines(LogLevel::Error);
  // Just the broken WAV is an error. The link is logged at another level, and the text file adds
  // no error.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("broken.wav: at byte 0"), std::string::npos) << errors[0];
  EXPECT_TRUE(Log::Contains("escape.wav leads outside"));
}

TEST(SynthesisedClips, EveryEffectHasASoundAndTheLoopsHaveNoSeam) {
  World world;
  Audio* audio = InstallAudio(world, false);
  for (std::string_view name : SynthesisedClipNames()) {
    SCOPED_TRACE(std::string(name));
    auto clip = audio->FindClip(name);
    ASSERT_TRUE(clip);
    ASSERT_GT(clip->length(), 0.03f);
    int loudest = 0, biggestStep = 0;
    for (size_t i = 0; i < clip->samples.size(); ++i) {
      // Widened to int, a sample of -32768 counts as 32768 and so fails the clipping check below.
      loudest = std::max(loudest, std::abs(int(clip->samples[i])));
      // The largest jump between neighbouring samples is the measure for the loop seam below.
      if (i > 0) biggestStep = std::max(biggestStep, std::abs(clip->samples[i] - clip->samples[i - 1]));
    }
    EXPECT_GT(loudest, 32767 * 3 / 10);  // heard
    EXPECT_LT(loudest, 32767);           // never clipped
    // Where the end meets the start, a loop steps no further than it does inside.
    if (name == "engine_idle" || name == "engine_run" || name == "music")
      EXPECT_LE(std::abs(clip->samples.front() - clip->samples.back()), biggestStep);
    else  // a one-shot fades to nothing: no click as it ends
      EXPECT_LT(std::abs(int(clip->samples.back())), 100);
  }
}

}  // namespace
}  // namespace hd
