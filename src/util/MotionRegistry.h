#pragma once
#include <cstdint>
#include <vector>

#include "core/Vec3.h"
#include "core/World.h"

namespace hd {

class FloatingAnimation;
class Rotator;
class SceneObject;

// Every live Rotator and FloatingAnimation of a world, moved in one tight
// pass each instead of one call (and, for a float, one sequence resume) per
// object: a level's gems all spin and float, every frame. The passes keep
// the frame places the behaviours had on their own: the spins before every
// Update (a rotator that goes live during the updates waits for the next
// frame, as it did on the update list), the floats before the timed
// sequences (a float started this frame takes its next step on the next
// one, as its sequence did). Each list keeps join order, so two of a kind on
// one object still combine in the order they went live.
//
// A pass reads packed entries in a row and touches little else: each one's
// object and the owner's public fields. Entries hold plain pointers to both:
// an owner leaves in its OnDisable and its destructor, which always run
// before it or its object is gone, so no entry outlives what it points at.
class MotionRegistry final : public WorldSystem {
 public:
  // The world's registry, made and added to the frame on first use.
  static MotionRegistry& Of(World& world);
  static MotionRegistry* Find(const World& world) { return world.Get<MotionRegistry>(); }

  void BeforeUpdate(World& world, float dt) override;
  void BeforeSequences(World& world) override;

  size_t rotatorCount() const { return spins_.size() - spinHoles_; }
  size_t floatCount() const { return floats_.size() - floatHoles_; }

  // Internal: called by the behaviours as they go live and stop being live.
  // A float joining takes its first step at once, at game time `now`.
  void Join(Rotator& r);
  void Leave(Rotator& r);
  void Join(FloatingAnimation& f, double now, uint64_t frame);
  void Leave(FloatingAnimation& f);

 private:
  using F4 = float __attribute__((vector_size(16)));

  // A live spin. Its last frame's turn is kept while the rate and the frame
  // time stay (most frames are alike, and the turn is the same numbers every
  // time), as the columns the turn multiplies by: the turn's parts in the
  // order and with the signs each lane of the product takes them.
  struct Spin {
    F4 columns[4];
    SceneObject* object;
    Rotator* owner;  // null where one left
    Vec3 turnFor;
  };

  // A live float, between the pass's two ends.
  struct Float {
    F4 from, way;  // this pass's start and its way to the end
    double passStart;
    SceneObject* object;
    FloatingAnimation* owner;  // null where one left
    uint64_t joinedFrame;      // no step in the frame it went live
    Vec3 to;
    bool midPass;     // a pass began and has not reached its end
    bool tookAFrame;  // this pass has seen a frame after its first
  };

  static void Turn(Spin& s, float deltaTime, uint64_t stamp);
  static void Retune(Spin& s, const Vec3& degrees);
  static void Advance(Float& f, double now, uint64_t stamp);
  static void BeginPass(Float& f, double now);

  template <class T>
  static void Compact(std::vector<T>& list, size_t& holes);
  template <class T, class Owner>
  void LeaveList(std::vector<T>& list, size_t& holes, Owner& owner);

  std::vector<Spin> spins_;
  std::vector<Float> floats_;
  size_t spinHoles_ = 0;
  size_t floatHoles_ = 0;
};

}  // namespace hd
