/*
 * Builds one common record for the calls of three analytics services and writes it as a single
 * line of JSON. The factories fill in service, event and parameters; AppendBody writes these in a
 * fixed order, and FormatCall and FormatOutboxLine differ in what they put before it. Text from
 * callers passes through AppendJsonString, which escapes line breaks, so a record cannot spill
 * onto a second line.
 */
#include "platform/analytics/AnalyticsCall.h"

#include <cstdio>
#include <ctime>

namespace hd {
namespace {

constexpr const char* kGameplayAnalytics = "game_analytics";

// Continuation bytes look like 10xxxxxx, and the mask keeps the top two bits.
bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Length of the well-formed UTF-8 sequence at text[i], or 0 when it is not one
// (stray continuation, overlong form, surrogate, past U+10FFFF, cut short).
size_t SequenceLength(std::string_view text, size_t i) {
  const auto at = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char c = at(i);
  size_t length;
  unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
  // C0 and C1 are left out because they could only start overlong forms of ASCII.
  if (c >= 0xC2 && c <= 0xDF) {
    length = 2;
  } else if (c >= 0xE0 && c <= 0xEF) {
    length = 3;
    // E0 followed by less than A0 would be an overlong form, and ED followed by more than 9F a
    // surrogate.
    if (c == 0xE0) low = 0xA0;
    if (c == 0xED) high = 0x9F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    length = 4;
    // The same for four bytes: F0 below 90 is overlong, and F4 above 8F lies past U+10FFFF.
    if (c == 0xF0) low = 0x90;
    if (c == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  // Must come before the reads below, which would otherwise run past the end of the text.
  if (i + length > text.size()) return 0;
  if (at(i + 1) < low || at(i + 1) > high) return 0;
  for (size_t k = 2; k < length; ++k)
    if (!IsContinuation(at(i + k))) return 0;
  return length;
}

void AppendValue(std::string& out, const AnalyticsCall::Value& value) {
  if (const auto* text = std::get_if<std::string>(&value)) {
    AppendJsonString(out, *text);
  } else {
    out += std::to_string(std::get<int>(value));
  }
}

// The caller has already written the opening brace. The last append closes both the params and the
// whole object.
void AppendBody(std::string& out, const AnalyticsCall& call) {
  out += "\"service\": ";
  AppendJsonString(out, call.service);
  out += ", \"event\": ";
  AppendJsonString(out, call.event);
  out += ", \"params\": {";
  for (size_t i = 0; i < call.params.size(); ++i) {
    if (i > 0) out += ", ";
    AppendJsonString(out, call.params[i].first);
    out += ": ";
    AppendValue(out, call.params[i].second);
  }
  out += "}}";
}

std::string IsoTime(std::chrono::system_clock::time_point time) {
  using namespace std::chrono;
  const auto ms = duration_cast<milliseconds>(time.time_since_epoch()).count();
  // Floor division, so times before 1970 still print a sane clock.
  long long seconds = ms / 1000;
  long long millis = ms % 1000;
  // Division truncates toward zero: -250 ms gives 0 s and -250 ms, corrected here to -1 s and 750
  // ms, which prints as 23:59:59.750 on the last day of 1969.
  if (millis < 0) {
    millis += 1000;
    seconds -= 1;
  }
  const std::time_t t = static_cast<std::time_t>(seconds);
  // gmtime_r fills this local value instead of a shared static one, which matters because the
  // outbox formats its lines on its writer thread.
  std::tm utc{};
  gmtime_r(&t, &utc);
  char buffer[96];  // room for any int the fields could hold
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(millis));
  return buffer;
}

}  // namespace

// The first parameter of that name wins. An empty result can also mean a parameter whose text is
// empty.
std::string AnalyticsCall::Param(std::string_view key) const {
  for (const auto& [name, value] : params) {
    if (name != key) continue;
    if (const auto* text = std::get_if<std::string>(&value)) return *text;
    return std::to_string(std::get<int>(value));
  }
  return {};
}

AnalyticsCall AnalyticsCall::Initialize() { return {kGameplayAnalytics, "initialize", {}}; }

AnalyticsCall AnalyticsCall::Progression(ProgressionStatus status, std::string_view progression) {
  const char* statusText = status == ProgressionStatus::Start ? "start" : "complete";
  return {kGameplayAnalytics,
          "progression",
          {{"status", std::string(statusText)}, {"progression", std::string(progression)}}};
}

AnalyticsCall AnalyticsCall::Design(std::string_view eventId) {
  return {kGameplayAnalytics, "design", {{"eventId", std::string(eventId)}}};
}

AnalyticsCall AnalyticsCall::Attribution(std::string_view eventName, const std::map<std::string, std::string>& values) {
  AnalyticsCall call{"attribution", std::string(eventName), {}};
  // A map is walked in key order, so the parameters come out sorted by name.
  for (const auto& [key, value] : values) call.params.emplace_back(key, value);
  return call;
}

AnalyticsCall AnalyticsCall::EventLog(std::string_view eventName, const std::map<std::string, int>& parameters) {
  AnalyticsCall call{"event_log", std::string(eventName), {}};
  for (const auto& [key, value] : parameters) call.params.emplace_back(key, value);
  return call;
}

void AppendJsonString(std::string& out, std::string_view text) {
  out += '"';
  size_t i = 0;
  while (i < text.size()) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 0x80) {
      const size_t length = SequenceLength(text, i);
      if (length == 0) {
        // One replacement per bad byte, then on by a single byte, so good text after it survives:
        // E2 82 41 gives two replacements and then "A".
        out += "\\ufffd";
        ++i;
      } else {
        // Well-formed sequences are copied as they are, not escaped.
        out.append(text.substr(i, length));
        i += length;
      }
      continue;
    }
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          char escaped[8];
          std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
          out += escaped;
        } else {
          out += static_cast<char>(c);
        }
    }
    ++i;
  }
  out += '"';
}

std::string FormatCall(const AnalyticsCall& call) {
  std::string out = "{";
  AppendBody(out, call);
  return out;
}

std::string FormatOutboxLine(const AnalyticsCall& call, std::chrono::system_clock::time_point time) {
  std::string out = "{\"time\": ";
  AppendJsonString(out, IsoTime(time));
  out += ", ";
  AppendBody(out, call);
  return out;
}

}  // namespace hd
