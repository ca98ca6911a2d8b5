/*
 * Builds the JSON report as one string, by hand, and writes it out. BuildReport takes the scene
 * and stored keys from the world and the counts and error lines from Log; WriteReport knows
 * nothing of the format and just delivers the text.
 */
#include "app/Report.h"

#include <cstdio>
#include <fstream>
#include <iostream>

#include "core/Log.h"
#include "core/World.h"

namespace hd {
namespace {

void AppendJsonString(std::string& out, const std::string& s) {
  out += '"';
  for (unsigned char c : s) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  out += '"';
}

}  // namespace

std::string BuildReport(World& world, long long frames, const std::string& extraMember) {
  std::string out = "{\n  \"frames\": " + std::to_string(frames) + ",\n";
  out += "  \"scene\": " + std::to_string(world.activeScene().buildIndex) + ",\n";
  out += "  \"prefs\": {";
  // `first` puts commas between entries and none after the last, which JSON forbids. Still true
  // after the loop, it means an empty list, closed on the same line as {}.
  bool first = true;
  for (const auto& [key, value] : world.prefs().All()) {
    out += first ? "\n    " : ",\n    ";
    first = false;
    AppendJsonString(out, key);
    out += ": " + std::to_string(value);
  }
  out += first ? "},\n" : "\n  },\n";
  out += "  \"log\": {\"info\": " + std::to_string(Log::Count(LogLevel::Info)) +
         ", \"warning\": " + std::to_string(Log::Count(LogLevel::Warning)) +
         ", \"error\": " + std::to_string(Log::Count(LogLevel::Error)) + "},\n";
  out += "  \"errors\": [";
  first = true;
  for (const std::string& line : Log::Lines(LogLevel::Error)) {
    out += first ? "\n    " : ",\n    ";
    first = false;
    AppendJsonString(out, line);
  }
  out += first ? "]" : "\n  ]";
  // Put in as it stands, so it must already be a valid JSON member, without a comma.
  if (!extraMember.empty()) out += ",\n  " + extraMember;
  out += "\n}\n";
  return out;
}

bool WriteReport(const std::string& path, const std::string& text) {
  if (path == "-") {
    std::cout << text << std::flush;
    return true;
  }
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  if (!f) return false;
  f << text;
  return static_cast<bool>(f);
}

}  // namespace hd
