/*
 * Record queues calls under the mutex and wakes the writer thread, which runs Run for the life of
 * the object. Run takes the whole queue at once and releases the mutex while Write does the slow
 * file work, so callers are not held up by it. Drain compares two counters: recorded_ grows with
 * each accepted call, and tried_ follows once a batch has been through Write.
 */
#include "platform/analytics/AnalyticsOutbox.h"

#include <cerrno>
#include <filesystem>
#include <system_error>
#include <utility>

#include "core/Log.h"

namespace hd {

AnalyticsOutbox::AnalyticsOutbox(std::string path, Clock clock)
    : path_(std::move(path)), clock_(clock ? std::move(clock) : Clock([] { return std::chrono::system_clock::now(); })) {
  if (path_.empty()) {
    // No save folder to put it in (the game runs on a memory store).
    Log::Info("Analytics events are not kept: there is no outbox file");
    return;
  }
  // Set before the thread starts, since Run clears it when it ends.
  running_ = true;
  try {
    writer_ = std::thread([this] { Run(); });
  } catch (const std::system_error& e) {
    // No thread, no outbox: the calls are dropped rather than written on the frame.
    running_ = false;
    Log::Warning(std::string("Analytics outbox has no writer thread (") + e.what() + "); events are not kept");
  }
}

AnalyticsOutbox::~AnalyticsOutbox() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_one();
  // There is no thread to join when the path is empty or the start failed. The file is closed
  // after the join because the writer may use it until then.
  if (writer_.joinable()) writer_.join();
  CloseFile();
}

void AnalyticsOutbox::Record(AnalyticsCall call) {
  const auto time = clock_();
  {
    std::lock_guard lock(mutex_);
    if (!running_) return;
    queue_.push_back({time, std::move(call)});
    ++recorded_;
    fresh_ = true;
    DropOldestOver(kCapacity);
  }
  wake_.notify_one();
}

void AnalyticsOutbox::Drain() {
  std::unique_lock lock(mutex_);
  // Fixed on entry, so calls recorded during the wait do not prolong it.
  const uint64_t target = recorded_;
  drained_.wait(lock, [&] { return tried_ >= target || !running_; });
}

void AnalyticsOutbox::DropOldestOver(size_t capacity) {
  if (queue_.size() <= capacity) return;
  const size_t dropped = queue_.size() - capacity;
  queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(dropped));
  // Never reset, so this warning appears once per outbox.
  if (!warnedFull_) {
    warnedFull_ = true;
    Log::Warning("Analytics outbox " + path_ + " is full; the oldest events are dropped");
  }
}

void AnalyticsOutbox::Run() {
  std::unique_lock lock(mutex_);
  std::deque<Pending> batch;
  for (;;) {
    wake_.wait(lock, [&] { return stop_ || fresh_; });
    // Calls that came in before the stop still get a try; the loop ends when there is nothing new.
    if (!fresh_ && stop_) break;
    fresh_ = false;
    // batch is empty here, so the swap also empties the queue, and the mutex is held only briefly.
    batch.swap(queue_);
    const uint64_t taken = recorded_;
    lock.unlock();

    std::string reason;
    const bool written = Write(batch, reason);

    lock.lock();
    if (written) {
      if (failing_) Log::Info("Analytics outbox " + path_ + " is written again");
      failing_ = false;
      batch.clear();
    } else {
      if (!failing_) {
        Log::Warning("Analytics outbox " + path_ + " cannot be written (" + reason +
                     "); events are kept and tried again with the next one");
      }
      failing_ = true;
      // Back in front of anything that came in meanwhile, oldest first.
      for (auto it = batch.rbegin(); it != batch.rend(); ++it) queue_.push_front(std::move(*it));
      batch.clear();
      DropOldestOver(kCapacity);
    }
    // Not recorded_, which may have grown during the write.
    tried_ = taken;
    drained_.notify_all();
  }
  running_ = false;
  drained_.notify_all();
}

bool AnalyticsOutbox::Write(const std::deque<Pending>& batch, std::string& reason) {
  if (batch.empty()) return true;
  if (!file_) {
    const std::filesystem::path target(path_);
    if (target.has_parent_path()) {
      std::error_code ec;
      std::filesystem::create_directories(target.parent_path(), ec);  // a failure shows at the open
    }
    file_ = std::fopen(path_.c_str(), "a");
    if (!file_) {
      reason = std::error_code(errno, std::generic_category()).message();
      return false;
    }
  }
  std::string text;
  for (const Pending& p : batch) {
    text += FormatOutboxLine(p.call, p.time);
    text += '\n';
  }
  // Cleared so that an older error is not reported as the reason.
  errno = 0;
  // The flush brings a disk error to light here, while the batch can still be put back.
  const bool ok = std::fwrite(text.data(), 1, text.size(), file_) == text.size() && std::fflush(file_) == 0;
  if (!ok) {
    reason = errno != 0 ? std::error_code(errno, std::generic_category()).message() : "write failed";
    CloseFile();  // reopened on the next try
  }
  return ok;
}

void AnalyticsOutbox::CloseFile() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
}

}  // namespace hd
