#pragma once
#include <cstdint>
#include <vector>

#include "core/World.h"

namespace hd {

class FloatingAnimation;
class Rotator;

// Every live Rotator and FloatingAnimation of a world, moved in one tight
// pass each instead of one call (and, for a float, one sequence resume) per
// object: a level's gems all spin and float, every frame. The passes keep
// the frame places the behaviours had on their own: the spins before every
// Update (a rotator that goes live during the updates waits for the next
// frame, as it did on the update list), the floats before the timed
// sequences (a float started this frame takes its next step on the next
// one, as its sequence did). Each list keeps join order, so two of a kind on
// one object still combine in the order they went live.
class MotionRegistry final : public WorldSystem {
 public:
  // The world's registry, made and added to the frame on first use.
  static MotionRegistry& Of(World& world);
  static MotionRegistry* Find(const World& world) { return world.Get<MotionRegistry>(); }

  void BeforeUpdate(World& world, float dt) override;
  void BeforeSequences(World& world) override;

  size_t rotatorCount() const { return rotators_.size() - rotatorHoles_; }
  size_t floatCount() const { return floats_.size() - floatHoles_; }

  // Internal: called by the behaviours as they go live and stop being live.
  void Join(Rotator& r);
  void Leave(Rotator& r);
  void Join(FloatingAnimation& f);
  void Leave(FloatingAnimation& f);

 private:
  template <class T>
  static void Compact(std::vector<T*>& list, size_t& holes);
  template <class T>
  void JoinList(std::vector<T*>& list, T& item);
  template <class T>
  void LeaveList(std::vector<T*>& list, size_t& holes, T& item);

  std::vector<Rotator*> rotators_;          // null where one left
  std::vector<FloatingAnimation*> floats_;  // null where one left
  size_t rotatorHoles_ = 0;
  size_t floatHoles_ = 0;
};

}  // namespace hd
