#pragma once
#include <chrono>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "core/Analytics.h"

namespace hd {

// One call made on an analytics service, as it is kept and written out.
struct AnalyticsCall {
  using Value = std::variant<std::string, int>;

  std::string service;  // "game_analytics", "attribution" or "event_log"
  std::string event;
  std::vector<std::pair<std::string, Value>> params;  // in the order sent

  // A parameter as text (an integer in decimal); empty when absent.
  std::string Param(std::string_view key) const;

  static AnalyticsCall Initialize();
  static AnalyticsCall Progression(ProgressionStatus status, std::string_view progression);
  static AnalyticsCall Design(std::string_view eventId);
  static AnalyticsCall Attribution(std::string_view eventName, const std::map<std::string, std::string>& values);
  static AnalyticsCall EventLog(std::string_view eventName, const std::map<std::string, int>& parameters);
};

// Where the adapters of the three services hand their calls.
class AnalyticsSink {
 public:
  virtual ~AnalyticsSink() = default;
  // Returns at once.
  virtual void Record(AnalyticsCall call) = 0;
};

// {"service": "...", "event": "...", "params": {...}} on one line.
std::string FormatCall(const AnalyticsCall& call);
// The outbox's line: the call with the wall-clock time it was made in front,
// {"time": "2024-05-01T12:00:00.250Z", "service": ...}, in UTC to the millisecond.
std::string FormatOutboxLine(const AnalyticsCall& call, std::chrono::system_clock::time_point time);
// Appends text as a quoted JSON string. Bytes that are not UTF-8 become U+FFFD.
void AppendJsonString(std::string& out, std::string_view text);

}  // namespace hd
