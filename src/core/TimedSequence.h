#pragma once
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "core/Coroutine.h"
#include "core/Object.h"

namespace hd {

class SequenceScheduler;

// A routine that spans frames, written as a coroutine:
//   TimedSequence Tile::C_Shake() { ...; co_await NextFrame(); co_await WaitSeconds(0.2f); co_await Run(C_Other()); }
// It does nothing until started with Behaviour::StartSequence (or awaited by
// another sequence); it then runs its first step at once.
class TimedSequence {
 public:
  struct promise_type {
    SequenceScheduler* scheduler = nullptr;
    uint32_t slot = 0;
    co::coroutine_handle<> continuation;  // the sequence waiting for this one

    TimedSequence get_return_object() { return TimedSequence(Handle::from_promise(*this)); }
    co::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      co::coroutine_handle<> await_suspend(co::coroutine_handle<promise_type> h) noexcept {
        auto next = h.promise().continuation;
        return next ? next : co::noop_coroutine();
      }
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    // Coroutine frames come from a free list: starting many short sequences
    // costs no trip to the general allocator once warmed up.
    static void* operator new(size_t size);
    static void operator delete(void* p, size_t size);
  };
  using Handle = co::coroutine_handle<promise_type>;

  TimedSequence() = default;
  explicit TimedSequence(Handle h) : handle_(h) {}
  TimedSequence(TimedSequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  TimedSequence& operator=(TimedSequence&& o) noexcept {
    if (this != &o) {
      Reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  TimedSequence(const TimedSequence&) = delete;
  TimedSequence& operator=(const TimedSequence&) = delete;
  ~TimedSequence() { Reset(); }

  bool valid() const { return static_cast<bool>(handle_); }
  bool done() const { return !handle_ || handle_.done(); }
  Handle handle() const { return handle_; }
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }

  // Awaiting a sequence runs it nested: the outer one goes on when it ends.
  struct Awaiter {
    Handle child;
    bool await_ready() const noexcept { return !child || child.done(); }
    co::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() const noexcept {}
  };
  Awaiter operator co_await() const& noexcept { return {handle_}; }
  Awaiter operator co_await() const&& noexcept { return {handle_}; }

 private:
  Handle handle_;
};

// Waits: each resumes on a later frame than the one it was awaited in.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(TimedSequence::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

// Seconds of game clock (scaled by the time scale). A wait of 0 seconds still
// lasts until a later frame.
struct WaitSeconds {
  float seconds = 0;
  explicit WaitSeconds(float s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(TimedSequence::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

// Seconds of the unscaled clock: goes on while the time scale is 0.
struct WaitSecondsRealtime {
  float seconds = 0;
  explicit WaitSecondsRealtime(float s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(TimedSequence::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

// Waits for a nested sequence: `co_await Run(C_Other());`
inline TimedSequence&& Run(TimedSequence&& s) { return std::move(s); }

// What a behaviour keeps to stop a sequence it started. Empty once the
// sequence has ended.
class SequenceHandle {
 public:
  SequenceHandle() = default;
  bool IsRunning() const;
  explicit operator bool() const { return IsRunning(); }

 private:
  friend class SequenceScheduler;
  SequenceHandle(SequenceScheduler* s, uint32_t slot, uint32_t generation)
      : scheduler_(s), slot_(slot), generation_(generation) {}
  SequenceScheduler* scheduler_ = nullptr;
  uint32_t slot_ = 0;
  uint32_t generation_ = 0;
};

// Resumes sequences whose wait is over, in the order they were started.
class SequenceScheduler {
 public:
  SequenceScheduler();
  ~SequenceScheduler();
  SequenceScheduler(const SequenceScheduler&) = delete;
  SequenceScheduler& operator=(const SequenceScheduler&) = delete;

  // `owner` is the handle of the behaviour the sequence belongs to.
  SequenceHandle Start(TimedSequence sequence, Handle owner);
  void Stop(const SequenceHandle& handle);
  void StopAll(Handle owner);
  bool IsRunning(const SequenceHandle& handle) const;
  size_t ActiveCount() const { return active_; }

  // One pass: the frame number and both clocks as they stand this frame.
  void Tick(uint64_t frame, double gameTime, double unscaledTime);
  void SetClock(uint64_t frame, double gameTime, double unscaledTime) {
    frame_ = frame;
    gameTime_ = gameTime;
    unscaledTime_ = unscaledTime;
  }
  void Clear();

 private:
  friend struct NextFrame;
  friend struct WaitSeconds;
  friend struct WaitSecondsRealtime;
  friend struct TimedSequence::Awaiter;

  enum class Wait : uint8_t { None, Frame, Seconds, Realtime };
  struct Slot {
    TimedSequence root;
    co::coroutine_handle<> leaf;
    Handle owner;
    uint32_t generation = 1;
    uint32_t orderPos = 0;
    uint64_t wakeFrame = 0;
    double wakeTime = 0;
    Wait wait = Wait::None;
    bool active = false;
    bool running = false;
    bool stopRequested = false;
  };

  // Records the wait of the sequence `h` is the innermost step of.
  static void Park(TimedSequence::Handle h, Wait wait, double wakeTime);
  void Resume(uint32_t index);
  void Release(uint32_t index);
  bool Due(const Slot& s) const;

  std::vector<Slot> slots_;
  std::vector<uint32_t> free_;
  std::vector<uint32_t> order_;  // active slots in start order; kNone where released
  size_t active_ = 0;
  size_t holes_ = 0;
  int ticking_ = 0;
  uint64_t frame_ = 0;
  double gameTime_ = 0;
  double unscaledTime_ = 0;
};

}  // namespace hd
