/*
 * Rewrites a page's query string as command-line arguments and hands them to ParseOptions, so the
 * address and the command line share one parser. Each part between ampersands is split off,
 * decoded and checked by its name, and the first bad one ends the work with an error. The picture
 * scale has no argument form, so it travels beside the arguments in PageChoices.
 */
#include "app/WebQuery.h"

#include <cstdlib>
#include <vector>

#include "platform/render/ContentPath.h"

namespace hd {
namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// URL form decoding: '+' is a space, %XX a byte. False on a broken escape.
bool Decode(std::string_view in, std::string& out) {
  out.clear();
  for (size_t i = 0; i < in.size(); ++i) {
    if (in[i] == '+') {
      out += ' ';
    } else if (in[i] == '%') {
      // Both digits must lie inside the input: %41 gives 4 * 16 + 1 = 65, while a trailing %4
      // fails. A bad first digit makes lo -1 too, without reading the second.
      const int hi = i + 2 < in.size() ? HexDigit(in[i + 1]) : -1;
      const int lo = hi >= 0 ? HexDigit(in[i + 2]) : -1;
      if (lo < 0) return false;
      out += static_cast<char>(hi * 16 + lo);
      i += 2;
    } else {
      out += in[i];
    }
  }
  return true;
}

bool IsNumber(const std::string& s) { return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos; }

// "auto" is 0; a share is a plain decimal within [0.25, 1].
bool ParsePictureScale(const std::string& s, double& out) {
  if (s == "auto") {
    out = 0;
    return true;
  }
  // Letting only digits and dots through keeps out the signs, spaces, exponents and hex that
  // strtod would take. In 0.5.1 it stops at the second dot, so the end check below refuses that.
  if (s.empty() || s.find_first_not_of("0123456789.") != std::string::npos) return false;
  char* end = nullptr;
  const double v = std::strtod(s.c_str(), &end);
  if (*end != '\0' || !(v >= 0.25 && v <= 1)) return false;
  out = v;
  return true;
}

}  // namespace

ParseResult ParseQuery(std::string_view query, const std::string& contentDir, PageChoices* page) {
  PageChoices choices;
  ParseResult failed;
  auto fail = [&](std::string message) {
    failed.error = std::move(message);
    return failed;
  };
  if (!query.empty() && query.front() == '?') query.remove_prefix(1);
  std::vector<std::string> args;
  while (!query.empty()) {
    // Splitting comes before decoding, so a %26 or %3D inside a value stays text and does not act
    // as a separator.
    const size_t amp = query.find('&');
    const std::string_view part = query.substr(0, amp);
    query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
    if (part.empty()) continue;
    const size_t eq = part.find('=');
    std::string name, value;
    if (!Decode(part.substr(0, eq), name) ||
        (eq != std::string_view::npos && !Decode(part.substr(eq + 1), value)))
      return fail("page address: '" + std::string(part) + "' has a broken %-escape");
    auto file = [&](std::string& out) { return ResolveContentPath(contentDir, value, out); };
    if (name == "scene") {
      std::string path = value;
      // An all-digit value passes as a build index and is not looked up as a file.
      if (!IsNumber(value) && !file(path))
        return fail("page address: scene=" + value + " is neither a build index nor a file inside the content folder");
      args.insert(args.end(), {"--scene", path});
    } else if (name == "frames" || name == "seed") {
      // The value goes on as it stands; a bad number is left for ParseOptions to report.
      args.insert(args.end(), {"--" + name, value});
    } else if (name == "input") {
      std::string path;
      if (!file(path)) return fail("page address: input=" + value + " is not a file inside the content folder");
      args.insert(args.end(), {"--input", path});
    } else if (name == "memory") {
      if (!value.empty() && value != "1") return fail("page address: memory takes no value but 1, got '" + value + "'");
      args.push_back("--memory-store");
    } else if (name == "picture") {
      if (!ParsePictureScale(value, choices.pictureScale))
        return fail("page address: picture takes auto or a share from 0.25 to 1, got '" + value + "'");
    } else {
      return fail("page address: unknown option '" + name +
                  "' (expected scene, frames, input, seed, memory or picture)");
    }
  }
  ParseResult parsed = ParseOptions(args);
  if (!parsed.error.empty()) parsed.error = "page address: " + parsed.error;
  // Written only on success, so a failed query leaves the caller's choices as they were.
  if (page && parsed.error.empty()) *page = choices;
  return parsed;
}

}  // namespace hd
