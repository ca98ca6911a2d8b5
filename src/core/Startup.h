#pragma once

namespace hd {

class World;

// Functions the application runs once at start, after its services are in
// place and before the first scene loads (the game's persistent group is
// spawned from one). Register from a .cpp:  HD_STARTUP(SpawnSomething);
class Startup {
 public:
  using Hook = void (*)(World&);
  static bool Register(Hook hook);
  static void RunAll(World& world);
};

}  // namespace hd

#ifndef HD_CAT
#define HD_CAT_(a, b) a##b
#define HD_CAT(a, b) HD_CAT_(a, b)
#endif

#define HD_STARTUP(fn) [[maybe_unused]] static const bool HD_CAT(hdStartup_, __LINE__) = ::hd::Startup::Register(&fn)
