// The first level (build index 2) as the game runs it headless: every
// service the program installs, the start-up hooks (the persistent group),
// the scene from its file, 1/60 s frames. More tiles come from the level's
// own: each tile of the save manager's registry copied, with its hidden
// pick-up kind and its layers, into fields beside the level's own, listed
// in the registry after them, so that the level's restore gives the copies
// their hidden pick-ups as it gives the originals.
#pragma once
#include <memory>
#include <string>

#include "app/Services.h"
#include "core/World.h"

namespace hd {
class Input;
class PlayerSensor;
class Tile;
}  // namespace hd

namespace hd::bench {

constexpr float kFrame = 1.0f / 60;
constexpr int kLevel = 2;

class LevelRun {
 public:
  // `fields`: how many times the level's tiles are there (1: the level as it is).
  explicit LevelRun(int fields);
  ~LevelRun();
  LevelRun(const LevelRun&) = delete;
  LevelRun& operator=(const LevelRun&) = delete;

  bool ok() const { return error.empty(); }
  std::string error;

  // One frame; the physics steps it ran (0 or more).
  int Frame();
  void Frames(int n);

  // Holds the stick up from the machine's start until the dig sensor has a
  // tile, then makes that tile unbreakable so that digging goes on for ever.
  bool StartDigging();
  // Keeps a digging run as it was (energy above the strike cost, a burst of
  // collectables in flight); call between frames, untimed.
  void KeepDigging();

  World world;
  GameServices services;
  Input* input = nullptr;
  PlayerSensor* sensor = nullptr;
  int tiles = 0;  // in the registry

 private:
  Tile* Target() const;
  double accumulator_ = 0;
};

}  // namespace hd::bench
