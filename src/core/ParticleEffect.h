#pragma once
#include <cstdint>
#include <vector>

#include "core/ColorRGBA.h"
#include "core/Component.h"
#include "core/Random.h"
#include "core/Vec3.h"

namespace hd {

// One live particle, in world space.
struct Particle {
  Vec3 position;
  Vec3 velocity;
  ColorRGBA color;
  float size = 1;
  float age = 0;
  float lifetime = 1;
};

// A simple emitter: a burst at the start of each cycle plus a steady rate,
// particles thrown out in a cone about the object's up axis, pulled by
// gravity, living `lifetime` seconds. It advances with the game clock in the
// frame's animation step; the live particles are simulated headless too, so
// a renderer only draws them.
//
// Playing: from Play until Stop, or, when not looping, until `duration` +
// `lifetime` has passed (the last particle emitted has died). Stop ends
// emission at once; particles already out live their time unless cleared.
class ParticleEffect : public Component {
 public:
  float duration = 5;        // seconds of one emission cycle
  bool loop = true;
  bool playOnAwake = true;   // plays whenever it goes live (object switched on)
  float lifetime = 5;        // seconds each particle lives
  float emissionRate = 10;   // particles per second while emitting
  int burstCount = 0;        // particles at the start of each cycle
  int maxParticles = 1000;
  float startSpeed = 5;
  float startSize = 1;
  ColorRGBA startColor;
  float gravity = 0;         // multiple of 9.81 units/s^2 downward
  float shapeAngle = 25;     // degrees of the emission cone's half angle
  int seed = 1;              // emission directions repeat run to run

  // Starts a cycle. Already playing: nothing changes (callers may ask every
  // frame). Not live (disabled or object off): ignored.
  void Play();
  void Stop(bool clear = false);
  void Clear();

  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return playing_ && (loop || time_ < duration); }
  // Playing, or particles still out.
  bool IsAlive() const { return playing_ || !particles_.empty(); }
  // Seconds into the current cycle (past `duration` while the last ones die).
  float time() const { return time_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }

  // Advances by dt seconds; the render registry calls it every frame.
  void Simulate(float dt);

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class RenderRegistry;
  void Emit(int count);

  std::vector<Particle> particles_;
  Random random_;
  float time_ = 0;
  float emitDebt_ = 0;  // fraction of a particle owed to the steady rate
  bool playing_ = false;
  int32_t renderSlot_ = -1;
};

}  // namespace hd
