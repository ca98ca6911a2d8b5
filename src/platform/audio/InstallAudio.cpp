/*
 * Builds the audio service and fills it with synthesised clips and then with the WAV files below
 * the content directory's "sounds" folder. Files that cannot be used are logged and skipped, so
 * one bad file does not stop the rest.
 */
#include "platform/audio/InstallAudio.h"

#include <filesystem>
#include <memory>

#include "core/Log.h"
#include "platform/audio/SynthClips.h"
#include "platform/audio/Wav.h"

namespace hd {
namespace {

namespace fs = std::filesystem;

// Compares whole path components, so "/a/sounds2" does not count as inside "/a/sounds".
bool Inside(const fs::path& path, const fs::path& root) {
  auto r = root.begin();
  for (auto p = path.begin(); r != root.end(); ++p, ++r)
    if (p == path.end() || *p != *r) return false;
  return true;
}

}  // namespace

int LoadSoundFolder(Audio& audio, const std::string& dir) {
  std::error_code ec;
  if (dir.empty() || !fs::is_directory(dir, ec)) return 0;
  // Links in the root are resolved too, so that it can be compared with the resolved file paths.
  const fs::path root = fs::canonical(dir, ec);
  if (ec) return 0;
  int loaded = 0;
  for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path& path = it->path();
    if (path.extension() != ".wav") continue;
    // Names come from our own folder; a link pointing elsewhere is not ours to read.
    const fs::path real = fs::canonical(path, ec);
    if (ec || !Inside(real, root) || !fs::is_regular_file(real, ec)) {
      Log::Warning("sound: " + path.string() + " leads outside " + root.string() + "; skipped");
      // The loop ends on a set error code, so one bad entry would otherwise stop the walk.
      ec.clear();
      continue;
    }
    WavResult r = ReadWavFile(real.string());
    if (!r.ok) {
      Log::Error("sound: " + r.error + "; clip skipped");
      continue;
    }
    // The file "ui/click.wav" below the root becomes the clip "ui/click", with forward slashes on
    // every platform.
    r.clip.name = path.lexically_relative(root).replace_extension().generic_string();
    audio.AddClip(std::move(r.clip));
    ++loaded;
  }
  return loaded;
}

Audio* InstallAudio(World& world, bool withDevice, const std::string& contentDir) {
  if (Audio* old = world.Get<Audio>()) world.RemoveSystem(old);
  auto audio = std::make_shared<Audio>(withDevice);
  // These go in first, so a sound file of the same name replaces the synthesised clip.
  for (const AudioClip& clip : SynthesisedClips()) audio->AddClip(clip);
  if (!contentDir.empty()) LoadSoundFolder(*audio, (fs::path(contentDir) / "sounds").string());
  Audio* raw = world.Set<Audio>(std::move(audio));
  world.AddSystem(raw);
  return raw;
}

}  // namespace hd
