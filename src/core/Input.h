#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/Vec2.h"
#include "core/World.h"

namespace hd {

class Input;

// Whatever must see the pointer right after it is latched for the frame (the
// UI's buttons). Installed as a service of its own: world.Set<PointerSink>(...).
class PointerSink {
 public:
  virtual ~PointerSink() = default;
  virtual void OnPointerFrame(World& world, const Input& input) = 0;
};

// Sees every event fed to the input service, as it is fed, whoever feeds
// it (a front end, an input script, the bot): the recorder of --record.
class InputObserver {
 public:
  virtual ~InputObserver() = default;
  virtual void OnPointerDown(Vec2 position) = 0;
  virtual void OnPointerMove(Vec2 position) = 0;
  virtual void OnPointerUp() = 0;
  virtual void OnKey(std::string_view name, bool down) = 0;  // the name lower-cased, as kept
  virtual void OnPause(bool paused) = 0;
};

// The primary pointer (the first touch, or the left mouse button) and the
// keyboard, as they stand this frame. Front ends and the headless runner's
// input script feed events at any time; PollInput, the first step of every
// frame, latches what was fed since the last frame.
//
// A down and an up fed within one frame are not lost: the down shows that
// frame and the up the next (keys likewise, per key).
class Input : public WorldSystem {
 public:
  // --- reading (gameplay)
  bool PointerDown() const { return pointerDown_; }  // went down this frame
  bool PointerHeld() const { return pointerHeld_; }
  bool PointerUp() const { return pointerUp_; }  // released this frame
  Vec2 PointerPosition() const { return pointerPosition_; }  // pixels, origin bottom-left

  // Key names are lower-case ("up", "w", "escape", "space"); any case is accepted.
  bool GetKey(std::string_view name) const;
  bool GetKeyDown(std::string_view name) const;
  bool GetKeyUp(std::string_view name) const;

  // --- feeding (front ends, the input script)
  // A down while the pointer is already held only moves it; an up while it
  // is not held is ignored.
  void FeedPointerDown(Vec2 position);
  void FeedPointerMove(Vec2 position);
  void FeedPointerUp();
  void FeedKey(std::string_view name, bool down);
  // Lets go of the pointer and every held key (focus lost, application paused),
  // so nothing stays pressed while the player is away.
  void ReleaseAll();
  // Application pause and resume: releases everything on pause, then World::SetPaused.
  void FeedPause(World& world, bool paused);
  // One observer at a time (null: none); its owner clears it before it goes.
  void SetObserver(InputObserver* observer) { observer_ = observer; }

  // --- the frame
  void PollInput(World& world) override;
  // What PollInput does before handing the frame to the pointer sink.
  void Latch();

 private:
  enum class PointerEventKind : uint8_t { Down, Move, Up };
  struct PointerEvent {
    PointerEventKind kind;
    Vec2 position;
  };
  struct KeyEvent {
    std::string name;
    bool down;
  };
  struct KeyState {
    std::string name;
    bool held = false;
    bool down = false;
    bool up = false;
    bool changedThisLatch = false;
    bool deferredThisLatch = false;
  };
  const KeyState* FindKey(std::string_view name) const;
  void QueuePointerUp();
  size_t KeyIndex(std::string_view name);
  void LatchPointer();
  void LatchKeys();

  std::vector<PointerEvent> pointerQueue_, pointerLater_;
  std::vector<KeyEvent> keyQueue_, keyLater_;
  std::vector<KeyState> keys_;
  Vec2 pointerPosition_;
  bool pointerDown_ = false;
  bool pointerHeld_ = false;
  bool pointerUp_ = false;
  bool sawPaused_ = false;
  InputObserver* observer_ = nullptr;
};

}  // namespace hd
