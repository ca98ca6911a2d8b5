#pragma once
#include <string>
#include <vector>

#include "platform/analytics/AnalyticsCall.h"

namespace hd {

// Keeps every call in memory, in order, for tests to read back. Main thread only.
class AnalyticsRecorder final : public AnalyticsSink {
 public:
  void Record(AnalyticsCall call) override { calls_.push_back(std::move(call)); }

  const std::vector<AnalyticsCall>& calls() const { return calls_; }
  // Each call as FormatCall writes it.
  std::vector<std::string> Lines() const;
  void Clear() { calls_.clear(); }

 private:
  std::vector<AnalyticsCall> calls_;
};

}  // namespace hd
