#pragma once
#include <memory>
#include <string>

#include "app/Options.h"

namespace hd {

class World;
class SceneManagerImpl;

// Everything the game needs around a world, installed in one place: the
// save store, the scene manager and every platform service built in.
struct GameServices {
  std::shared_ptr<SceneManagerImpl> scenes;  // destroyed before the world
};

// False (with `error` set) when something the run cannot do without fails.
bool InstallServices(World& world, const Options& options, GameServices& out, std::string& error);
std::string ContentDir(const Options& options);
// The folder of pictures the build makes (HOVERDIG_GENERATED overrides it).
std::string GeneratedDir(const Options& options);

}  // namespace hd
