#pragma once
#include <cstdint>
#include <vector>

#include "core/ColorRGBA.h"
#include "core/Component.h"
#include "core/Ref.h"
#include "core/TimedSequence.h"

namespace hd {

class FuelBar;
class MeshRenderer;

// Tints the machine's body as it runs dry: the emptier, the nearer its
// colours come to the warning colour; at exactly empty it flickers between
// two warning colours until energy returns. It follows the fuel gauge's
// energy fraction alone.
class TractorDarinedEffect : public Behaviour {
 public:
  std::vector<Ref<MeshRenderer>> parts;
  float inDuration = 0.8f;  // nothing reads it
  float outDuration = 2;    // nothing reads it
  float flickerDuration = 1;  // seconds of one half of the flicker
  ColorRGBA InWarningColor;
  ColorRGBA InWarningEmissiveColor;
  ColorRGBA OutWarningColor;
  ColorRGBA OutWarningEmissiveColor;
  ColorRGBA defaultColor;
  ColorRGBA defaultEmissiveColor;
  Ref<FuelBar> fuelBar;
  bool isFlashing = false;
  bool learpingIn = false;  // true: the next half goes from the in- to the out-warning colours
  SequenceHandle _colorlerping;

  void EnergyCapacityChange(float progress);
  TimedSequence C_LerpColoring();

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  TimedSequence C_LerpColoringHalf(uint64_t flicker);
  void Paint(const ColorRGBA& color, const ColorRGBA& emission);
  void Subscribe();
  void Unsubscribe();

  // Counts flickers begun; a chained half goes on only within its own
  // flicker, so a flicker begun while an old half still runs is not doubled.
  uint64_t flicker_ = 0;
  bool started_ = false;
};

}  // namespace hd
