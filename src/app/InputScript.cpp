/*
 * Reads and writes the text form of input events. ParseInputScript takes the text line by line: it
 * looks for a header in the comment, cuts the comment off, splits the rest into words and makes
 * one event of them; at the end it sorts the events by frame. The first bad line ends the parse
 * with an error and no events or header. FormatScriptEvent is the reverse for a single event, so a
 * change to a verb or its arguments has to be made in both.
 */
#include "app/InputScript.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "core/FloatChars.h"

namespace hd {
namespace {

// The whole text must be a number that fits: "12x" stops before the end and "-3" is below 0, so
// both are refused. `out` may have changed even then.
bool ToInt(const std::string& s, int64_t& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size() && out >= 0;
}

bool ToFloat(const std::string& s, float& out) {
  auto [p, ec] = FloatFromChars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

std::string Trim(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return {};
  return s.substr(a, s.find_last_not_of(" \t\r") - a + 1);
}

// "# key: value" in a comment; false for any other comment.
bool HeaderLine(const std::string& comment, std::string& key, std::string& value) {
  const std::string text = Trim(comment);
  // Split at the first colon, so a value may hold colons of its own.
  const size_t colon = text.find(':');
  if (colon == std::string::npos) return false;
  key = Trim(text.substr(0, colon));
  value = Trim(text.substr(colon + 1));
  return key == "seed" || key == "scene" || key == "frames" || key == "version";
}

}  // namespace

InputScript ParseInputScript(const std::string& text, const std::string& fileName) {
  InputScript script;
  std::istringstream in(text);
  std::string line;
  int lineNo = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    auto fail = [&](const std::string& what) {
      script.events.clear();
      script.header = {};
      script.error = fileName + ":" + std::to_string(lineNo) + ": " + what;
      return script;
    };
    if (auto hash = line.find('#'); hash != std::string::npos) {
      std::string key, value;
      if (HeaderLine(line.substr(hash + 1), key, value)) {
        int64_t frames = 0;
        uint64_t seed = 0;
        if (key == "seed") {
          // Not ToInt: a seed may use the full range of uint64_t, beyond what an int64_t holds.
          auto [p, ec] = std::from_chars(value.data(), value.data() + value.size(), seed);
          if (ec != std::errc() || p != value.data() + value.size() || value.empty())
            return fail("expected '# seed: N' with a whole number of 0 or more");
          script.header.seed = seed;
        } else if (key == "frames") {
          if (!ToInt(value, frames)) return fail("expected '# frames: N' with a whole number of 0 or more");
          script.header.frames = frames;
        } else if (key == "scene") {
          if (value.empty()) return fail("expected '# scene: N' with a build index or a scene file");
          script.header.scene = value;
        } else {
          script.header.version = value;
        }
      }
      // Cut after the header is read; an event before the '#' on the same line still counts.
      line.resize(hash);
    }
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string word; words >> word;) w.push_back(word);
    if (w.empty()) continue;
    ScriptEvent e;
    if (!ToInt(w[0], e.frame)) return fail("expected a frame number of 0 or more, got '" + w[0] + "'");
    if (w.size() < 2) return fail("expected an event after the frame number (down, move, up, key, pause, resume)");
    const std::string& verb = w[1];
    if (verb == "down" || verb == "move") {
      if (w.size() != 4 || !ToFloat(w[2], e.position.x) || !ToFloat(w[3], e.position.y))
        return fail("expected 'FRAME " + verb + " X Y' with X and Y in pixels");
      e.kind = verb == "down" ? ScriptEvent::Kind::Down : ScriptEvent::Kind::Move;
    } else if (verb == "screen") {
      // The form !(x > 0) would refuse a NaN as well, which x <= 0 would let through.
      if (w.size() != 4 || !ToFloat(w[2], e.position.x) || !ToFloat(w[3], e.position.y) || !(e.position.x > 0) ||
          !(e.position.y > 0))
        return fail("expected 'FRAME screen WIDTH HEIGHT' in pixels, both above 0");
      e.kind = ScriptEvent::Kind::Screen;
    } else if (verb == "up" || verb == "pause" || verb == "resume") {
      if (w.size() != 2) return fail("expected nothing after '" + verb + "'");
      e.kind = verb == "up" ? ScriptEvent::Kind::Up : verb == "pause" ? ScriptEvent::Kind::Pause : ScriptEvent::Kind::Resume;
    } else if (verb == "key") {
      // Key names may hold spaces ("left shift"): every word up to the last.
      if (w.size() < 4 || (w.back() != "down" && w.back() != "up")) return fail("expected 'FRAME key NAME down|up'");
      e.kind = ScriptEvent::Kind::Key;
      // "5 key left shift down" gives five words; those at 2 and 3 are joined by one space into
      // "left shift".
      for (size_t i = 2; i + 1 < w.size(); ++i) e.key += (i > 2 ? " " : "") + w[i];
      e.keyDown = w.back() == "down";
    } else {
      return fail("unknown event '" + verb + "' (expected down, move, up, key, pause, resume or screen)");
    }
    script.events.push_back(std::move(e));
  }
  // Stable, so that events of one frame keep their file order: a down and an up of the same frame
  // must not swap. Runner.cpp also relies on the last event being the latest, to get the length of
  // a replay whose header names no frames.
  std::stable_sort(script.events.begin(), script.events.end(),
                   [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
  return script;
}

InputScript LoadInputScript(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    InputScript s;
    s.error = path + ": cannot read the input script";
    return s;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return ParseInputScript(text.str(), path);
}

// On false `line` holds just the frame number and must not be used.
bool FormatScriptEvent(const ScriptEvent& e, std::string& line) {
  line = std::to_string(e.frame);
  auto position = [&](const char* verb) {
    // %.9g: enough digits that every float reads back as itself.
    char text[64];
    // The longest text is " screen" with two numbers of 15 characters such as -1.17549435e-38: 39
    // characters and the terminator, so it is not cut short.
    std::snprintf(text, sizeof text, " %s %.9g %.9g", verb, static_cast<double>(e.position.x),
                  static_cast<double>(e.position.y));
    line += text;
  };
  switch (e.kind) {
    case ScriptEvent::Kind::Down: position("down"); break;
    case ScriptEvent::Kind::Move: position("move"); break;
    case ScriptEvent::Kind::Screen: position("screen"); break;
    case ScriptEvent::Kind::Up: line += " up"; break;
    case ScriptEvent::Kind::Pause: line += " pause"; break;
    case ScriptEvent::Kind::Resume: line += " resume"; break;
    case ScriptEvent::Kind::Key:
      // An empty name would leave three words where the parser wants at least four, and a line
      // break would split the event over two lines.
      if (e.key.empty() || e.key.find_first_of("#\n\r") != std::string::npos) return false;
      line += " key " + e.key + (e.keyDown ? " down" : " up");
      break;
  }
  return true;
}

}  // namespace hd
