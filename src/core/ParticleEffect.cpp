/*
 * Emits particles and moves them in world space. Play resets the clock, the emission debt and the
 * random seed, then fires the first burst. Simulate ages and moves the particles already out
 * before it advances the cycle and emits, so a new particle first moves on the next step. Emit is
 * where particles are made and where maxParticles is enforced.
 */
#include "core/ParticleEffect.h"

#include <algorithm>
#include <cmath>

#include "core/Quat.h"
#include "core/RenderRegistry.h"
#include "core/World.h"

namespace hd {

HD_COMPONENT(ParticleEffect, Component) {
  type.Field("duration", &ParticleEffect::duration)
      .Field("loop", &ParticleEffect::loop)
      .Field("playOnAwake", &ParticleEffect::playOnAwake)
      .Field("lifetime", &ParticleEffect::lifetime)
      .Field("emissionRate", &ParticleEffect::emissionRate)
      .Field("burstCount", &ParticleEffect::burstCount)
      .Field("maxParticles", &ParticleEffect::maxParticles)
      .Field("startSpeed", &ParticleEffect::startSpeed)
      .Field("startSize", &ParticleEffect::startSize)
      .Field("startColor", &ParticleEffect::startColor)
      .Field("gravity", &ParticleEffect::gravity)
      .Field("shapeAngle", &ParticleEffect::shapeAngle)
      .Field("seed", &ParticleEffect::seed)
      .Method("Play", &ParticleEffect::Play)
      .Method("Stop", &ParticleEffect::Stop)
      .Method("Clear", &ParticleEffect::Clear);
}

namespace {
constexpr float kGravity = 9.81f;
}

void ParticleEffect::Play() {
  if (playing_ || !isActiveAndEnabled()) return;
  playing_ = true;
  time_ = 0;
  emitDebt_ = 0;
  random_.Seed(static_cast<uint64_t>(seed));
  // Room for a full cycle up front: emitting then never allocates mid-frame.
  const float steady = Mathf::Max(0.0f, emissionRate) * Mathf::Max(0.0f, lifetime);
  // With the defaults, 10 per second for 5 seconds gives 50, plus no burst and 1 spare: room for
  // 51, capped by maxParticles.
  const size_t want = static_cast<size_t>(std::ceil(steady)) + static_cast<size_t>(std::max(0, burstCount)) + 1;
  particles_.reserve(std::min(want, static_cast<size_t>(std::max(0, maxParticles))));
  Emit(burstCount);
}

void ParticleEffect::Stop(bool clear) {
  playing_ = false;
  emitDebt_ = 0;
  if (clear) Clear();
}

void ParticleEffect::Clear() { particles_.clear(); }

void ParticleEffect::Emit(int count) {
  if (count <= 0 || !object()) return;
  const Vec3 origin = object()->position();
  const Quat turn = object()->rotation();
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
    const float tilt = random_.Range(0.0f, shapeAngle) * Mathf::Deg2Rad;
    const float spin = random_.Range(0.0f, 360.0f) * Mathf::Deg2Rad;
    // A tilt of 0 gives (0, 1, 0), the object's up axis once turned; spin carries the tilted
    // direction around that axis.
    const Vec3 local{std::sin(tilt) * std::cos(spin), std::cos(tilt), std::sin(tilt) * std::sin(spin)};
    Particle p;
    p.position = origin;
    p.velocity = turn * local * startSpeed;
    p.color = startColor;
    p.size = startSize;
    p.lifetime = lifetime;
    particles_.push_back(p);
  }
}

void ParticleEffect::Simulate(float dt) {
  // Written this way round, the test also turns away a NaN step.
  if (!(dt > 0.0f)) return;
  // Particles out age whether or not the effect still plays.
  const Vec3 pull{0, -kGravity * gravity * dt, 0};
  for (size_t i = 0; i < particles_.size();) {
    Particle& p = particles_[i];
    p.age += dt;
    if (p.age >= p.lifetime) {
      // The last particle fills the gap, so order is not kept. i stays put because the particle
      // moved here has not been aged yet.
      p = particles_.back();
      particles_.pop_back();
      continue;
    }
    // Velocity changes first, so the position step already uses the new velocity.
    p.velocity += pull;
    p.position += p.velocity * dt;
    ++i;
  }
  if (!playing_) return;

  const float start = time_;
  time_ += dt;
  if (loop) {
    // Steady emission over this frame, then a burst for each cycle begun
    // (a cycle of no length just emits steadily).
    emitDebt_ += emissionRate * dt;
    // A long step can begin several cycles: with duration 5, a time_ of 12 fires two bursts and
    // leaves 2.
    while (duration > 0.0f && time_ >= duration) {
      time_ -= duration;
      Emit(burstCount);
    }
  } else {
    // Counts only the part of the step inside duration: from 4.9 to 5.1 with duration 5 it is 0.1
    // seconds. Later steps would come out negative, so Max makes them 0.
    const float emitting = Mathf::Max(0.0f, Mathf::Min(time_, duration) - start);
    emitDebt_ += emissionRate * emitting;
    if (time_ >= duration + lifetime) playing_ = false;
  }
  // The fraction carries over: at 10 per second and steps of 0.016, the debt grows by 0.16 and
  // yields one particle on the seventh step, leaving 0.12.
  const int whole = static_cast<int>(emitDebt_);
  if (whole > 0) {
    // The whole part is paid off even if maxParticles cuts Emit short, so skipped particles do not
    // pile up and burst out later.
    emitDebt_ -= static_cast<float>(whole);
    Emit(whole);
  }
}

void ParticleEffect::OnEnable() {
  if (World* w = object() ? object()->world() : nullptr) RenderRegistry::Of(*w).Add(*this);
  if (playOnAwake) Play();
}

void ParticleEffect::OnDisable() {
  // A switched-off effect shows nothing: it stops and its particles go.
  Stop(true);
  if (World* w = object() ? object()->world() : nullptr)
    if (RenderRegistry* r = RenderRegistry::Find(*w)) r->Remove(*this);
}

}  // namespace hd
