/*
 * Converts between WAV images and AudioClip samples. ReadWavFile loads a file whole and hands the
 * bytes to ParseWav, which walks the chunk list, has ReadFormat check the format chunk and then
 * copies out the first data chunk. A failure comes back as a WavResult with ok still false and an
 * error that ParseWav ties to a byte offset. EncodeWav goes the other way, writing a fixed 44-byte
 * header that ParseWav accepts for mono and stereo clips at the rates it allows.
 */
#include "platform/audio/Wav.h"

#include <cstring>
#include <fstream>

namespace hd {
namespace {

uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
// Each byte is widened to unsigned before the shift; as a plain int, a top byte of 0x80 or more
// would be shifted into the sign bit.
uint32_t U32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}

WavResult Fail(size_t at, const std::string& what) {
  WavResult r;
  r.error = "at byte " + std::to_string(at) + ": " + what;
  return r;
}

struct Format {
  int channels = 0;
  int sampleRate = 0;
  int bits = 0;
  int blockAlign = 0;
};

// Reads the fmt chunk body at `at` (its first byte in the file).
bool ReadFormat(const uint8_t* p, size_t size, size_t at, Format& f, WavResult& error) {
  // The fields read below end at byte 15, so this one test keeps those reads inside the chunk.
  if (size < 16) {
    error = Fail(at, "expected a format chunk of at least 16 bytes, found " + std::to_string(size));
    return false;
  }
  uint16_t tag = U16(p);
  // The extensible form names the real format in the first two bytes of its sub-format.
  if (tag == 0xFFFE && size >= 40) tag = U16(p + 24);
  if (tag != 1) {
    error = Fail(at, "expected PCM samples (format 1), found format " + std::to_string(tag));
    return false;
  }
  f.channels = U16(p + 2);
  f.sampleRate = static_cast<int>(U32(p + 4));
  f.blockAlign = U16(p + 12);
  f.bits = U16(p + 14);
  if (f.channels != 1 && f.channels != 2) {
    error = Fail(at + 2, "expected 1 or 2 channels, found " + std::to_string(f.channels));
    return false;
  }
  // A rate too large for an int turns negative in the cast above and fails the lower bound here.
  if (f.sampleRate < 1000 || f.sampleRate > 384000) {
    error = Fail(at + 4, "expected a sample rate from 1000 to 384000 Hz, found " + std::to_string(f.sampleRate));
    return false;
  }
  if (f.bits != 16) {
    error = Fail(at + 14, "expected 16-bit samples, found " + std::to_string(f.bits) + "-bit");
    return false;
  }
  // Leaves blockAlign at 2 or 4, so ParseWav can divide by it without meeting zero.
  if (f.blockAlign != f.channels * 2) {
    error = Fail(at + 12, "expected " + std::to_string(f.channels * 2) + " bytes per frame, found " +
                              std::to_string(f.blockAlign));
    return false;
  }
  return true;
}

}  // namespace

WavResult ParseWav(const uint8_t* data, size_t size) {
  // The size test comes first so that both tag comparisons stay inside the buffer. The length
  // stored in the RIFF header is not consulted; bounds come from size alone.
  if (size < 12 || std::memcmp(data, "RIFF", 4) != 0) return Fail(0, "expected \"RIFF\", this is not a WAV file");
  if (std::memcmp(data + 8, "WAVE", 4) != 0) return Fail(8, "expected \"WAVE\" after the RIFF header");

  Format format;
  bool haveFormat = false;
  size_t at = 12;
  // Fewer than 8 bytes left cannot hold a chunk header, so a short tail ends the walk without an
  // error of its own.
  while (at + 8 <= size) {
    const uint8_t* head = data + at;
    const uint32_t chunkSize = U32(head + 4);
    const size_t body = at + 8;
    // Compared by subtraction, since body plus a huge chunkSize could wrap where size_t is 32
    // bits. The loop condition guarantees body <= size.
    if (chunkSize > size - body)
      return Fail(at + 4, "chunk \"" + std::string(reinterpret_cast<const char*>(head), 4) + "\" says " +
                              std::to_string(chunkSize) + " bytes but only " + std::to_string(size - body) +
                              " remain (truncated file?)");
    // A chunk with another tag matches neither branch and is stepped over at the end of the loop.
    if (std::memcmp(head, "fmt ", 4) == 0) {
      WavResult error;
      if (!ReadFormat(data + body, chunkSize, body, format, error)) return error;
      haveFormat = true;
    } else if (std::memcmp(head, "data", 4) == 0) {
      if (!haveFormat) return Fail(at, "expected the \"fmt \" chunk before the \"data\" chunk");
      // For stereo, 6 bytes leave a remainder of 2 against 4-byte frames and are refused. Zero
      // bytes pass and give an ok result with no samples.
      if (chunkSize % static_cast<uint32_t>(format.blockAlign) != 0)
        return Fail(at + 4, "expected whole frames of " + std::to_string(format.blockAlign) + " bytes, found " +
                                std::to_string(chunkSize) + " bytes of samples");
      WavResult r;
      r.ok = true;
      r.clip.channels = format.channels;
      r.clip.sampleRate = format.sampleRate;
      // Counts samples over both channels: 8 bytes of stereo make 4 entries, which is 2 frames,
      // left interleaved.
      r.clip.samples.resize(chunkSize / 2);
      for (size_t i = 0; i < r.clip.samples.size(); ++i)
        r.clip.samples[i] = static_cast<int16_t>(U16(data + body + 2 * i));
      return r;
    }
    // Chunks are padded to an even length.
    at = body + chunkSize + (chunkSize & 1u);
  }
  if (!haveFormat) return Fail(size, "expected a \"fmt \" chunk, found none");
  return Fail(size, "expected a \"data\" chunk, found none");
}

WavResult ReadWavFile(const std::string& path) {
  auto withPath = [&](WavResult r) {
    if (!r.ok) r.error = path + ": " + r.error;
    return r;
  };
  // Opened at the end so that tellg gives the file's size.
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) {
    WavResult r;
    r.error = path + ": cannot be opened";
    return r;
  }
  const std::streamoff end = in.tellg();
  // The negative case is tested before the cast, and the limit before the buffer is allocated.
  if (end < 0 || static_cast<uint64_t>(end) > kMaxWavBytes) {
    WavResult r;
    r.error = path + ": larger than " + std::to_string(kMaxWavBytes >> 20) + " MiB, not a sound clip";
    return r;
  }
  std::vector<uint8_t> bytes(static_cast<size_t>(end));
  in.seekg(0);
  // An empty file skips the read; ParseWav then refuses it on size before touching the pointer.
  if (!bytes.empty() && !in.read(reinterpret_cast<char*>(bytes.data()), end)) {
    WavResult r;
    r.error = path + ": could not be read";
    return r;
  }
  return withPath(ParseWav(bytes.data(), bytes.size()));
}

std::vector<uint8_t> EncodeWav(const AudioClip& clip) {
  const uint32_t dataBytes = static_cast<uint32_t>(clip.samples.size() * 2);
  const uint32_t channels = static_cast<uint32_t>(clip.channels);
  const uint32_t rate = static_cast<uint32_t>(clip.sampleRate);
  // The lambdas below share the cursor at, so the order of their calls is the layout of the file.
  std::vector<uint8_t> out(44 + static_cast<size_t>(dataBytes));
  size_t at = 0;
  auto tag = [&](const char* t) {
    std::memcpy(out.data() + at, t, 4);
    at += 4;
  };
  auto u16 = [&](uint32_t v) {
    out[at++] = static_cast<uint8_t>(v);
    out[at++] = static_cast<uint8_t>(v >> 8);
  };
  auto u32 = [&](uint32_t v) {
    u16(v & 0xFFFF);
    u16(v >> 16);
  };
  tag("RIFF");
  // The 36 header bytes that follow this field, plus the samples: 4 mono samples are 8 bytes,
  // giving 44 here and 52 in all.
  u32(36 + dataBytes);
  tag("WAVE");
  tag("fmt ");
  u32(16);
  u16(1);
  u16(channels);
  u32(rate);
  // Bytes per second, then bytes per frame: 44100 and 2 for mono at 22050 Hz.
  u32(rate * channels * 2);
  u16(channels * 2);
  u16(16);
  tag("data");
  u32(dataBytes);
  for (int16_t sample : clip.samples) u16(static_cast<uint16_t>(sample));
  return out;
}

}  // namespace hd
