#pragma once
#include <cstdint>
#include <optional>

namespace hd {

class Behaviour;
class World;

// The machine values of the save store, each only when its key is present.
struct StoredPlayerData {
  std::optional<int32_t> diggingPower;
  std::optional<int32_t> machineFuelCapacity;
  std::optional<int32_t> machineFuelBar;
};

// The level content's side of the restore that a level scene's save manager
// runs when the scene starts. The save manager reads the stored states and
// switches dug tiles and broken gates off; putting the machine values back
// and making a tile's hidden pick-up need the machine data and the tiles,
// which live in modules built on the shell. So the dig site installs the one
// implementation when the program starts; without it (a program without
// the dig site) the restore does only its own part.
class ILevelRestorable {
 public:
  // The program's implementation, or null. It lives for the whole run.
  static inline ILevelRestorable* installed = nullptr;

  // Puts each present value onto the scene's first machine data.
  virtual void RestorePlayerData(World& world, const StoredPlayerData& stored) = 0;
  // Makes the hidden pick-up of a tile of the registry; also for a tile whose
  // object has just been switched off, the pick-up then waiting where it stood.
  virtual void InstantiateHiddenObject(Behaviour& tile) = 0;

 protected:
  ~ILevelRestorable() = default;
};

}  // namespace hd
