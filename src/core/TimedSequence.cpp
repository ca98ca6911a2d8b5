/*
 * Runs coroutines over many frames from slots that the scheduler owns. Start puts a sequence in a
 * slot and resumes it up to its first wait; the waits call Park, which notes in the slot what to
 * wait for, and Tick resumes the slots that are due. When one sequence awaits another, the slot's
 * leaf moves to the child, so a resume goes to the innermost coroutine. Slots are recycled, and a
 * generation number tells old handles from new ones.
 */
#include "core/TimedSequence.h"

#include <exception>
#include <limits>
#include <new>
#include <string>

#include "core/Log.h"

namespace hd {
namespace {

constexpr uint32_t kNone = std::numeric_limits<uint32_t>::max();

// Free lists of coroutine frames by size class (64-byte steps up to 1 KiB).
// Sequences only ever run on the main thread.
struct FramePool {
  static constexpr size_t kStep = 64;
  static constexpr size_t kClasses = 16;
  std::vector<void*> lists[kClasses];
  ~FramePool() {
    for (auto& list : lists)
      for (void* p : list) ::operator delete(p);
  }
};

FramePool& Pool() {
  static FramePool pool;
  return pool;
}

// Sizes 1 to 64 give class 0, 65 gives 1 and 1024 gives 15; 1025 gives 16, which is past the pool.
size_t ClassOf(size_t size) { return (size + FramePool::kStep - 1) / FramePool::kStep - 1; }

}  // namespace

void* TimedSequence::promise_type::operator new(size_t size) {
  size_t c = ClassOf(size);
  if (c < FramePool::kClasses) {
    auto& list = Pool().lists[c];
    if (!list.empty()) {
      void* p = list.back();
      list.pop_back();
      return p;
    }
    // Allocates the full class size, so that the block can later serve any frame of its class.
    return ::operator new((c + 1) * FramePool::kStep);
  }
  return ::operator new(size);
}

void TimedSequence::promise_type::operator delete(void* p, size_t size) {
  size_t c = ClassOf(size);
  if (c < FramePool::kClasses) {
    Pool().lists[c].push_back(p);
    return;
  }
  ::operator delete(p);
}

void TimedSequence::promise_type::unhandled_exception() {
  // Nothing may escape a sequence into the frame loop: log and end it.
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Error(std::string("a timed sequence failed: ") + e.what());
  } catch (...) {
    Log::Error("a timed sequence failed");
  }
}

co::coroutine_handle<> TimedSequence::Awaiter::await_suspend(Handle parent) noexcept {
  promise_type& p = parent.promise();
  promise_type& c = child.promise();
  c.continuation = parent;
  // The child takes over the parent's slot, so its own waits park the whole chain.
  c.scheduler = p.scheduler;
  c.slot = p.slot;
  if (p.scheduler) {
    auto& slot = p.scheduler->slots_[p.slot];
    slot.leaf = child;
    slot.wait = SequenceScheduler::Wait::None;
  }
  return child;
}

void SequenceScheduler::Park(TimedSequence::Handle h, Wait wait, double wakeTime) {
  auto& p = h.promise();
  if (!p.scheduler) return;
  auto& s = p.scheduler->slots_[p.slot];
  s.leaf = h;
  s.wait = wait;
  // At least one frame passes, even for a wait of zero seconds: parked in frame 10, due from frame
  // 11.
  s.wakeFrame = p.scheduler->frame_ + 1;
  s.wakeTime = wakeTime;
}

void NextFrame::await_suspend(TimedSequence::Handle h) const noexcept {
  SequenceScheduler::Park(h, SequenceScheduler::Wait::Frame, 0);
}

void WaitSeconds::await_suspend(TimedSequence::Handle h) const noexcept {
  auto* sched = h.promise().scheduler;
  // Counted from the scheduler's clock, not from the wall: 0.5 seconds at 5.0 is due on the first
  // tick that reaches 5.5.
  if (sched) SequenceScheduler::Park(h, SequenceScheduler::Wait::Seconds, sched->gameTime_ + seconds);
}

void WaitSecondsRealtime::await_suspend(TimedSequence::Handle h) const noexcept {
  auto* sched = h.promise().scheduler;
  if (sched) SequenceScheduler::Park(h, SequenceScheduler::Wait::Realtime, sched->unscaledTime_ + seconds);
}

bool SequenceHandle::IsRunning() const { return scheduler_ && scheduler_->IsRunning(*this); }

SequenceScheduler::SequenceScheduler() {
  slots_.reserve(256);
  order_.reserve(256);
}

SequenceScheduler::~SequenceScheduler() { Clear(); }

void SequenceScheduler::Clear() {
  for (uint32_t i = 0; i < slots_.size(); ++i)
    if (slots_[i].active) Release(i);
  order_.clear();
  holes_ = 0;
}

SequenceHandle SequenceScheduler::Start(TimedSequence sequence, Handle owner) {
  if (!sequence.valid() || sequence.done()) return {};
  uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  Slot& s = slots_[index];
  auto h = sequence.handle();
  // Must be set before the first resume, since the waits find their slot through the promise.
  h.promise().scheduler = this;
  h.promise().slot = index;
  s.root = std::move(sequence);
  s.leaf = h;
  s.owner = owner;
  s.wait = Wait::None;
  s.active = true;
  s.stopRequested = false;
  s.orderPos = static_cast<uint32_t>(order_.size());
  order_.push_back(index);
  ++active_;
  // Made before Resume: a sequence that ends in its first step bumps the generation, and this
  // handle then reads as not running.
  SequenceHandle handle(this, index, s.generation);
  Resume(index);
  return handle;
}

void SequenceScheduler::Resume(uint32_t index) {
  {
    Slot& s = slots_[index];
    s.running = true;
    s.wait = Wait::None;
    auto leaf = s.leaf;
    leaf.resume();
  }
  // The slot vector may have grown while the sequence ran.
  Slot& s = slots_[index];
  s.running = false;
  if (s.stopRequested || s.root.done()) Release(index);
}

void SequenceScheduler::Release(uint32_t index) {
  Slot& s = slots_[index];
  if (!s.active) return;
  if (s.running) {
    // Stopped from inside itself: finish the step first.
    s.stopRequested = true;
    return;
  }
  s.active = false;
  ++s.generation;
  if (s.generation == 0) s.generation = 1;
  --active_;
  // Leaves a hole instead of erasing, so that Tick's index and the other slots' orderPos stay
  // right. The test fails when Clear has emptied order_ in the meantime.
  if (s.orderPos < order_.size() && order_[s.orderPos] == index) {
    order_[s.orderPos] = kNone;
    ++holes_;
  }
  // Moved out, and the slot freed, before Reset: a destructor it runs may start a sequence that
  // reuses this slot or grows slots_.
  TimedSequence dying = std::move(s.root);
  s.leaf = {};
  free_.push_back(index);
  dying.Reset();  // may run destructors of the sequence's locals
}

bool SequenceScheduler::Due(const Slot& s) const {
  switch (s.wait) {
    case Wait::Frame: return frame_ >= s.wakeFrame;
    case Wait::Seconds: return frame_ >= s.wakeFrame && gameTime_ >= s.wakeTime;
    case Wait::Realtime: return frame_ >= s.wakeFrame && unscaledTime_ >= s.wakeTime;
    case Wait::None: return false;
  }
  return false;
}

void SequenceScheduler::Stop(const SequenceHandle& handle) {
  if (!IsRunning(handle)) return;
  Release(handle.slot_);
}

void SequenceScheduler::StopAll(Handle owner) {
  for (uint32_t i = 0; i < slots_.size(); ++i)
    if (slots_[i].active && slots_[i].owner == owner) Release(i);
}

bool SequenceScheduler::IsRunning(const SequenceHandle& handle) const {
  if (handle.slot_ >= slots_.size()) return false;
  const Slot& s = slots_[handle.slot_];
  // A sequence asked to stop from inside itself already counts as stopped, though its step is
  // still finishing.
  return s.active && !s.stopRequested && s.generation == handle.generation_;
}

void SequenceScheduler::Tick(uint64_t frame, double gameTime, double unscaledTime) {
  SetClock(frame, gameTime, unscaledTime);
  ++ticking_;
  // Sequences started during the pass are appended past `count`; they have already run their first
  // step in Start.
  const size_t count = order_.size();
  for (size_t i = 0; i < count; ++i) {
    uint32_t index = order_[i];
    if (index == kNone) continue;
    const Slot& s = slots_[index];
    if (s.active && !s.running && Due(s)) Resume(index);
  }
  --ticking_;
  // Only the outermost tick may close the gaps, as an outer loop still holds its index. Ten
  // entries with six holes shrink to four; with five holes they are left.
  if (ticking_ == 0 && holes_ > order_.size() / 2) {
    size_t w = 0;
    for (size_t r = 0; r < order_.size(); ++r) {
      uint32_t index = order_[r];
      if (index == kNone) continue;
      slots_[index].orderPos = static_cast<uint32_t>(w);
      order_[w++] = index;
    }
    order_.resize(w);
    holes_ = 0;
  }
}

}  // namespace hd
