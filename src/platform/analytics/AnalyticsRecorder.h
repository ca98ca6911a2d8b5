#pragma once
#include <cstddef>
#include <deque>
#include <string>
#include <vector>

#include "platform/analytics/AnalyticsCall.h"

namespace hd {

// Keeps the calls in memory, in order, for tests and for a game on a
// throw-away store to read back. Only the most recent kKept: a long game
// sends a few calls a minute for as long as it runs. Main thread only.
class AnalyticsRecorder final : public AnalyticsSink {
 public:
  static constexpr size_t kKept = 1024;

  void Record(AnalyticsCall call) override {
    if (calls_.size() == kKept) calls_.pop_front();
    calls_.push_back(std::move(call));
  }

  const std::deque<AnalyticsCall>& calls() const { return calls_; }
  // Each call as FormatCall writes it.
  std::vector<std::string> Lines() const;
  void Clear() { calls_.clear(); }

 private:
  std::deque<AnalyticsCall> calls_;
};

}  // namespace hd
