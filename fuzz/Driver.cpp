// A stand-in for libFuzzer's main, for builds without it (the gcc sanitizer
// build that CI runs): every file of the corpus folders given, then a
// bounded number of mutations of them, through the target's entry point.
//   fuzz_<target> [-runs=N] [-seed=N] [-max_len=N] [-max_total_time=S]
//                 [-dict=FILE] [-artifact_prefix=P] CORPUS...
// A finding ends the program through the sanitizer, after the input that
// caused it has been written to <artifact_prefix>crash-<n>.
#include <sanitizer/common_interface_defs.h>
// Weak, so that a build without a sanitizer (a plain release) still links;
// there a finding simply ends the program.
#pragma weak __sanitizer_set_death_callback

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

// Replays every corpus input unchanged, then feeds the target inputs mutated from that corpus
// until the run count or the time limit is reached. Both phases go through one function, which
// stores the input and its run number in globals before calling the target, because the
// sanitizer's death callback takes no arguments and can find the failing input only there. Mutated
// inputs never join the corpus, so each one starts from an original file and nothing learned in
// one run steers the next. The callback has to be registered before the first replay for a corpus
// finding to be written too.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

using Bytes = std::vector<uint8_t>;
namespace fs = std::filesystem;

Bytes gCurrent;
// A plain string prefix, not a folder: "out/" gives out/crash-3, while "out-" gives out-crash-3.
std::string gArtifact = "./";
size_t gRun = 0;

// Called by the sanitizer while the process is dying, so it relies on gCurrent and gRun still
// describing the input in progress.
void WriteFinding() {
  const std::string path = gArtifact + "crash-" + std::to_string(gRun);
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(gCurrent.data()),
                                               static_cast<std::streamsize>(gCurrent.size()));
  std::fprintf(stderr, "driver: the input of run %zu is in %s\n", gRun, path.c_str());
}

// The copy and the count come before the call, since a finding does not return from it. Numbering
// therefore starts at 1, and crash-1 is the first corpus input.
void RunOne(const Bytes& input) {
  gCurrent = input;
  ++gRun;
  LLVMFuzzerTestOneInput(gCurrent.data(), gCurrent.size());
}

Bytes ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// libFuzzer's dictionary format: one "token" a line, \xNN and \\ escapes.
std::vector<Bytes> ReadDictionary(const std::string& path) {
  std::vector<Bytes> tokens;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    const size_t open = line.find('"');
    const size_t close = line.rfind('"');
    // Text before the first quote, such as a name and an equals sign, is skipped. A line with a
    // single quote has open equal to close and gives no token.
    if (line.empty() || line[0] == '#' || open == std::string::npos || close <= open) continue;
    Bytes token;
    for (size_t i = open + 1; i < close; ++i) {
      if (line[i] == '\\' && i + 1 < close) {
        if (line[i + 1] == 'x' && i + 3 < close) {
          token.push_back(static_cast<uint8_t>(std::stoi(line.substr(i + 2, 2), nullptr, 16)));
          // Together with the loop's own increment this passes the four characters of \xNN:
          // "\x41b" becomes the two bytes 0x41 and 'b'.
          i += 3;
        } else {
          token.push_back(static_cast<uint8_t>(line[++i]));
        }
      } else {
        token.push_back(static_cast<uint8_t>(line[i]));
      }
    }
    tokens.push_back(std::move(token));
  }
  return tokens;
}

class Mutator {
 public:
  Mutator(uint32_t seed, size_t maxLen, std::vector<Bytes> dictionary)
      : rng_(seed), maxLen_(maxLen), dictionary_(std::move(dictionary)) {}

  // Works on a copy, so the corpus stays as loaded. The corpus must hold at least one input,
  // though that input may be empty. Steps may overshoot maxLen_, and the final resize enforces it.
  Bytes Mutate(const std::vector<Bytes>& corpus) {
    Bytes b = corpus[Pick(corpus.size())];
    const int steps = 1 + static_cast<int>(Pick(4));
    for (int i = 0; i < steps; ++i) Step(b, corpus);
    if (b.size() > maxLen_) b.resize(maxLen_);
    return b;
  }

 private:
  // Uniform over 0 to n - 1. The zero case is handled apart because n - 1 would wrap to the
  // largest size_t.
  size_t Pick(size_t n) { return n == 0 ? 0 : std::uniform_int_distribution<size_t>(0, n - 1)(rng_); }

  void Step(Bytes& b, const std::vector<Bytes>& corpus) {
    static const uint8_t kInteresting[] = {0, 1, 0x7f, 0x80, 0xff, '0', '9', '-', '"', '[', ']', '{', '}', ',', ':', '\\', '\n', ' '};
    // An empty input can only grow: the first two cases insert, while several of the others index
    // an existing byte.
    switch (Pick(b.empty() ? 2 : 8)) {
      case 0: {  // insert a dictionary token or an interesting byte
        const size_t at = Pick(b.size() + 1);
        if (!dictionary_.empty() && Pick(2) == 0) {
          const Bytes& t = dictionary_[Pick(dictionary_.size())];
          b.insert(b.begin() + static_cast<long>(at), t.begin(), t.end());
        } else {
          b.insert(b.begin() + static_cast<long>(at), kInteresting[Pick(sizeof kInteresting)]);
        }
        break;
      }
      case 1: {  // splice in a piece of another input
        const Bytes& other = corpus[Pick(corpus.size())];
        if (other.empty()) break;
        const size_t from = Pick(other.size());
        // Clipped to what is left of the other input: with 10 bytes and from = 7, len is 1 to 3,
        // so the piece ends at 10 at the latest.
        const size_t len = 1 + Pick(std::min<size_t>(other.size() - from, 256));
        b.insert(b.begin() + static_cast<long>(Pick(b.size() + 1)), other.begin() + static_cast<long>(from),
                 other.begin() + static_cast<long>(from + len));
        break;
      }
      // Flips exactly one bit; bit 5, for example, turns 'A' (0x41) into 'a' (0x61).
      case 2: b[Pick(b.size())] ^= static_cast<uint8_t>(1u << Pick(8)); break;
      case 3: b[Pick(b.size())] = static_cast<uint8_t>(Pick(256)); break;
      case 4: b[Pick(b.size())] = kInteresting[Pick(sizeof kInteresting)]; break;
      case 5: {  // erase a range
        const size_t at = Pick(b.size());
        const size_t len = 1 + Pick(std::min<size_t>(b.size() - at, 64));
        b.erase(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at + len));
        break;
      }
      case 6: {  // repeat a range, the way deep nesting and long lists come about
        const size_t at = Pick(b.size());
        const size_t len = 1 + Pick(std::min<size_t>(b.size() - at, 32));
        // A separate copy is needed because inserting into b can move its storage and invalidate
        // iterators into it.
        const Bytes piece(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at + len));
        const size_t times = 1 + Pick(64);
        // The size is tested before each insert, so b can pass maxLen_ by less than one piece.
        for (size_t k = 0; k < times && b.size() < maxLen_; ++k)
          b.insert(b.begin() + static_cast<long>(at), piece.begin(), piece.end());
        break;
      }
      default: {  // a run of digits: a number nothing expects
        const size_t at = Pick(b.size() + 1);
        // Two 32-bit values side by side give up to 20 digits, which can exceed even an unsigned
        // 64-bit integer.
        const std::string digits = std::to_string(rng_()) + std::to_string(rng_());
        b.insert(b.begin() + static_cast<long>(at), digits.begin(), digits.end());
        break;
      }
    }
  }

  std::mt19937 rng_;
  size_t maxLen_;
  std::vector<Bytes> dictionary_;
};

}  // namespace

int main(int argc, char** argv) {
  // Counts mutations only; the corpus is replayed in full whatever this is.
  size_t runs = 1000;
  uint32_t seed = 1;
  size_t maxLen = 64 * 1024;
  double maxSeconds = 0;
  std::string dictPath;
  std::vector<fs::path> inputs;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Returns the text after the flag, or an empty string when the flag does not match.
    // "-runs=500" gives "500"; a bare "-runs=" looks like no match and ends up reported as
    // ignored.
    auto value = [&](const char* flag) { return a.rfind(flag, 0) == 0 ? a.substr(std::strlen(flag)) : std::string(); };
    if (!value("-runs=").empty()) runs = std::stoull(value("-runs="));
    else if (!value("-seed=").empty()) seed = static_cast<uint32_t>(std::stoul(value("-seed=")));
    else if (!value("-max_len=").empty()) maxLen = std::stoull(value("-max_len="));
    else if (!value("-max_total_time=").empty()) maxSeconds = std::stod(value("-max_total_time="));
    else if (!value("-dict=").empty()) dictPath = value("-dict=");
    else if (!value("-artifact_prefix=").empty()) gArtifact = value("-artifact_prefix=");
    else if (a[0] == '-') std::fprintf(stderr, "driver: %s ignored\n", a.c_str());
    else inputs.emplace_back(a);
  }
  // The weak symbol's address is null when no sanitizer runtime provides it, so the test decides
  // whether there is anything to call.
  if (&__sanitizer_set_death_callback != nullptr) __sanitizer_set_death_callback(WriteFinding);

  std::vector<Bytes> corpus;
  for (const fs::path& p : inputs) {
    std::error_code ec;
    if (fs::is_directory(p, ec)) {
      std::vector<fs::path> files;
      for (const auto& e : fs::recursive_directory_iterator(p, ec))
        if (e.is_regular_file()) files.push_back(e.path());
      // Mutations choose inputs by index, so a different order would give different mutations for
      // the same seed.
      std::sort(files.begin(), files.end());  // the same order on every machine
      for (const fs::path& f : files) corpus.push_back(ReadFile(f));
    } else if (fs::is_regular_file(p, ec)) {
      corpus.push_back(ReadFile(p));
    }
  }
  // With no input files, one empty input gives the mutator something to pick and grow from.
  if (corpus.empty()) corpus.emplace_back();
  for (const Bytes& input : corpus) RunOne(input);
  const size_t fromCorpus = gRun;

  const auto start = std::chrono::steady_clock::now();
  Mutator mutator(seed, maxLen, dictPath.empty() ? std::vector<Bytes>() : ReadDictionary(dictPath));
  size_t mutations = 0;
  for (; mutations < runs; ++mutations) {
    // The clock starts after the corpus replay and is read between runs, so a slow run can finish
    // past the limit. Zero means no time limit.
    if (maxSeconds > 0 && std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() > maxSeconds)
      break;
    RunOne(mutator.Mutate(corpus));
  }
  std::printf("%s: %zu corpus inputs and %zu mutations run, no finding\n", fs::path(argv[0]).filename().c_str(),
              fromCorpus, mutations);
  return 0;
}
