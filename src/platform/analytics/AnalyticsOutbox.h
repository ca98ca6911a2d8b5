#pragma once
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "platform/analytics/AnalyticsCall.h"

namespace hd {

// Appends every call as one JSON line to a file, from a writer thread of its
// own, so the frame never waits for the disk. Calls wait in a bounded queue
// while the file cannot be written and are tried again with the next call;
// the first failure of a run of them logs one warning and the game goes on.
class AnalyticsOutbox final : public AnalyticsSink {
 public:
  using Clock = std::function<std::chrono::system_clock::time_point()>;

  // At most this many calls wait for the file; past it the oldest are dropped.
  static constexpr size_t kCapacity = 1024;

  // The file (and its folder) is made on the first write; an empty path
  // keeps nothing. `clock` stamps each call when it is made (system clock
  // by default).
  explicit AnalyticsOutbox(std::string path, Clock clock = {});
  // Writes what is waiting, then stops the writer.
  ~AnalyticsOutbox() override;
  AnalyticsOutbox(const AnalyticsOutbox&) = delete;
  AnalyticsOutbox& operator=(const AnalyticsOutbox&) = delete;

  void Record(AnalyticsCall call) override;
  // Blocks until every call recorded before it has been tried once (written,
  // or kept after a failed write). For tests and for shutting down tidily.
  void Drain();

  const std::string& path() const { return path_; }

 private:
  struct Pending {
    std::chrono::system_clock::time_point time;
    AnalyticsCall call;
  };

  void Run();
  // Appends the lines; false with a reason when the file would not take them.
  bool Write(const std::deque<Pending>& batch, std::string& reason);
  void CloseFile();
  void DropOldestOver(size_t capacity);  // mutex held

  const std::string path_;
  const Clock clock_;
  std::FILE* file_ = nullptr;  // the writer thread's alone

  std::mutex mutex_;
  std::condition_variable wake_;     // new calls, or stop
  std::condition_variable drained_;  // a batch has been tried
  std::deque<Pending> queue_;
  uint64_t recorded_ = 0;  // calls recorded so far
  uint64_t tried_ = 0;     // calls recorded before the last batch was taken
  bool fresh_ = false;     // calls came in since the writer last looked
  bool stop_ = false;
  bool running_ = false;   // the writer thread runs
  bool failing_ = false;   // the last write failed (warned once for the run)
  bool warnedFull_ = false;
  std::thread writer_;
};

}  // namespace hd
