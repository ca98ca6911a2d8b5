#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/Ref.h"
#include "core/SceneObject.h"
#include "core/Tween.h"
#include "core/World.h"

namespace hd {

// The tweening service: tween records in a pool, advanced in the world's
// Animate step on the game clock. Make it with InstallTweens (it must be
// owned by a shared_ptr for its handles to reach it).
class TweenSystem final : public Tweens, public WorldSystem, public std::enable_shared_from_this<TweenSystem> {
 public:
  TweenSystem();

  Tween MoveX(SceneObject* target, float to, float duration, Ease ease = Ease::OutQuad) override;
  Tween MoveZ(SceneObject* target, float to, float duration, Ease ease = Ease::OutQuad) override;
  Tween RotateY(SceneObject* target, float toDegrees, float duration, Ease ease = Ease::OutQuad) override;
  Tween Scale(SceneObject* target, const Vec3& to, float duration, Ease ease = Ease::OutQuad) override;
  Tween PunchScale(SceneObject* target, const Vec3& punch, float duration) override;

  void Animate(World& world, float dt) override;

  // Tweens running now.
  size_t ActiveCount() const { return liveCount_; }

 private:
  enum class Channel : uint8_t { PositionX, PositionZ, Heading, Scale };

  struct Record {
    Ref<SceneObject> target;
    std::function<void()> onComplete;
    Vec3 start;
    Vec3 end;
    double startTime = 0;
    float duration = 0;
    uint32_t generation = 1;
    Channel channel = Channel::Scale;
    Ease ease = Ease::OutQuad;
    bool relativeEnd = false;  // a punch: the end moves with the start
    bool live = false;
  };

  Tween Add(SceneObject* target, Channel channel, const Vec3& end, float duration, Ease ease, bool relativeEnd);
  Record* Find(TweenId id);
  const Record* Find(TweenId id) const;
  void Free(uint32_t slot);
  static Vec3 Read(const SceneObject& target, Channel channel);
  static void Write(SceneObject& target, Channel channel, const Vec3& value);
  static Vec3 ValueAt(const Record& r, float eased);

  void SetStart(TweenId id, const Vec3& start) override;
  void SetOnComplete(TweenId id, std::function<void()> callback) override;
  void Kill(TweenId id) override;
  bool IsActive(TweenId id) const override;

  std::vector<Record> records_;
  std::vector<uint32_t> free_;
  size_t liveCount_ = 0;
};

// Installs the tweening service in the world (world.Get<Tweens>()) and hooks
// it into the frame. A second call keeps the one already installed.
Tweens& InstallTweens(World& world);

}  // namespace hd
