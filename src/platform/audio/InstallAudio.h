#pragma once
#include <string>

#include "core/Audio.h"

namespace hd {

// Gives the world its sound service (and its place in the frame): every
// synthesised clip, then every WAV under `contentDir`/sounds, a file taking
// the place of a synthesised clip of the same name. Without a device (or
// with withDevice false) the service keeps all state and plays nothing.
// Installing again replaces the service.
Audio* InstallAudio(World& world, bool withDevice, const std::string& contentDir = {});

// Loads every .wav below `dir`, named by its path there without the
// extension ("machine/horn"). A bad file is logged (file and fault) and
// skipped; a link that leads out of `dir` is skipped. Returns how many loaded.
int LoadSoundFolder(Audio& audio, const std::string& dir);

}  // namespace hd
