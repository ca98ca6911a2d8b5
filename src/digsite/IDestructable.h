#pragma once

namespace hd {

// Something on the dig site other than a tile that the hammer and the bomb
// can destroy (a gate). Callers look for a Tile on the struck object first
// and for this second.
class IDestructable {
 public:
  // Destroyed at once (the bomb).
  virtual void Destruct() = 0;
  // One hammer strike (the dig sensor).
  virtual void Hit() = 0;

 protected:
  ~IDestructable() = default;
};

}  // namespace hd
