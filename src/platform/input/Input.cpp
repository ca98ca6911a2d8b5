/*
 * Queues pointer and key events as they arrive and turns them into per-frame state. The Feed calls
 * append to a queue and tell the observer; PollInput latches the queues once per call, and the
 * getters read only what was latched. An event that would hide an earlier press or release in the
 * same frame is kept in a "later" list, which is swapped in as the next frame's queue. Pausing
 * queues releases so that nothing stays held.
 */
#include "core/Input.h"

#include <cctype>
#include <cmath>

namespace hd {
namespace {

// Only the asked name is lowered, because FeedKey has already lowered the names it queues:
// "Escape" finds "escape".
bool SameKey(std::string_view stored, std::string_view asked) {
  if (stored.size() != asked.size()) return false;
  for (size_t i = 0; i < stored.size(); ++i)
    if (stored[i] != std::tolower(static_cast<unsigned char>(asked[i]))) return false;
  return true;
}

// Keeps NaN and infinity out of the queue, and so out of the latched position.
bool Finite(Vec2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }

}  // namespace

// ---------------------------------------------------------------- reading

const Input::KeyState* Input::FindKey(std::string_view name) const {
  for (const KeyState& k : keys_)
    if (SameKey(k.name, name)) return &k;
  return nullptr;
}

bool Input::GetKey(std::string_view name) const {
  // A key that has had no event latched has no entry and reads as not held.
  const KeyState* k = FindKey(name);
  return k && k->held;
}

bool Input::GetKeyDown(std::string_view name) const {
  const KeyState* k = FindKey(name);
  return k && k->down;
}

bool Input::GetKeyUp(std::string_view name) const {
  const KeyState* k = FindKey(name);
  return k && k->up;
}

// ---------------------------------------------------------------- feeding

void Input::FeedPointerDown(Vec2 position) {
  if (!Finite(position)) return;
  pointerQueue_.push_back({PointerEventKind::Down, position});
  if (observer_) observer_->OnPointerDown(position);
}

void Input::FeedPointerMove(Vec2 position) {
  if (!Finite(position)) return;
  pointerQueue_.push_back({PointerEventKind::Move, position});
  if (observer_) observer_->OnPointerMove(position);
}

void Input::FeedPointerUp() {
  QueuePointerUp();
  if (observer_) observer_->OnPointerUp();
}

// Kept apart from FeedPointerUp so that ReleaseAll can queue a release the observer is not told
// of. The empty position is not read when an Up is latched.
void Input::QueuePointerUp() { pointerQueue_.push_back({PointerEventKind::Up, {}}); }

void Input::FeedKey(std::string_view name, bool down) {
  if (name.empty()) return;
  std::string lower(name);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // Must come before the push, which moves the name away.
  if (observer_) observer_->OnKey(lower, down);
  keyQueue_.push_back({std::move(lower), down});
}

void Input::ReleaseAll() {
  // Ups for what is not held are dropped when latched, so release everything
  // known. Not fed: a pause makes these again wherever it is replayed.
  QueuePointerUp();
  for (const KeyState& k : keys_) keyQueue_.push_back({k.name, false});
  // Keys pressed but not yet latched may have no entry in keys_, so their queued downs get ups
  // too. The count is fixed first because the loop appends to the queue it reads.
  const size_t queued = keyQueue_.size();
  for (size_t i = 0; i < queued; ++i)
    if (keyQueue_[i].down) keyQueue_.push_back({keyQueue_[i].name, false});
}

void Input::FeedPause(World& world, bool paused) {
  if (observer_) observer_->OnPause(paused);
  if (paused) ReleaseAll();
  world.SetPaused(paused);
}

// ---------------------------------------------------------------- latching

void Input::PollInput(World& world) {
  // Catches a pause set on the world by another route than FeedPause; sawPaused_ limits this to
  // the first poll of each pause. It runs before Latch so that the releases can count in this
  // frame.
  if (world.paused() && !sawPaused_) ReleaseAll();
  sawPaused_ = world.paused();
  Latch();
  if (PointerSink* sink = world.Get<PointerSink>()) sink->OnPointerFrame(world, *this);
}

void Input::Latch() {
  LatchPointer();
  LatchKeys();
}

void Input::LatchPointer() {
  // Events apply in order until the pointer has gone down or up once; the
  // rest wait for the next frame, so a quick tap shows both halves.
  pointerDown_ = pointerUp_ = false;
  pointerLater_.clear();
  bool changed = false;
  // Down, Move, Up in one queue: this frame latches the press and the move, the next one the
  // release.
  for (const PointerEvent& e : pointerQueue_) {
    // Once one event waits, those behind it must wait too, or they would overtake it.
    if (!pointerLater_.empty()) {
      pointerLater_.push_back(e);
      continue;
    }
    switch (e.kind) {
      case PointerEventKind::Move:
        pointerPosition_ = e.position;
        break;
      case PointerEventKind::Down:
        if (pointerHeld_) {
          pointerPosition_ = e.position;  // already down: a move
        } else if (changed) {
          pointerLater_.push_back(e);
        } else {
          pointerHeld_ = pointerDown_ = changed = true;
          pointerPosition_ = e.position;
        }
        break;
      case PointerEventKind::Up:
        if (!pointerHeld_) break;
        if (changed) {
          pointerLater_.push_back(e);
        } else {
          pointerHeld_ = false;
          pointerUp_ = changed = true;
        }
        break;
    }
  }
  pointerQueue_.swap(pointerLater_);
}

// May grow keys_ and so invalidate references into it; LatchKeys takes its reference afresh for
// each event.
size_t Input::KeyIndex(std::string_view name) {
  for (size_t i = 0; i < keys_.size(); ++i)
    if (keys_[i].name == name) return i;
  keys_.push_back({std::string(name)});
  return keys_.size() - 1;
}

void Input::LatchKeys() {
  for (KeyState& k : keys_) k.down = k.up = k.changedThisLatch = k.deferredThisLatch = false;
  keyLater_.clear();
  for (KeyEvent& e : keyQueue_) {
    KeyState& k = keys_[KeyIndex(e.name)];
    // Deferral is per key, so other keys still latch. This test precedes the repeat test because
    // held is out of date for a waiting key: in down, up, down the last down matches held but must
    // follow the waiting up.
    if (k.deferredThisLatch) {
      keyLater_.push_back(std::move(e));
      continue;
    }
    if (k.held == e.down) continue;  // a repeat, or an up for a key not held
    if (k.changedThisLatch) {
      k.deferredThisLatch = true;
      keyLater_.push_back(std::move(e));
      continue;
    }
    k.held = e.down;
    (e.down ? k.down : k.up) = true;
    k.changedThisLatch = true;
  }
  keyQueue_.swap(keyLater_);
}

}  // namespace hd
