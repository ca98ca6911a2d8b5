/*
 * Turns the calls kept in memory into text, one line each, oldest first.
 */
#include "platform/analytics/AnalyticsRecorder.h"

namespace hd {

std::vector<std::string> AnalyticsRecorder::Lines() const {
  std::vector<std::string> lines;
  lines.reserve(calls_.size());
  for (const AnalyticsCall& call : calls_) lines.push_back(FormatCall(call));
  return lines;
}

}  // namespace hd
