#include "app/InputScript.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unordered_set>

#include "core/Excerpt.h"

namespace hd {
namespace {

bool ToInt(const std::string& s, int64_t& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size() && out >= 0;
}

bool ToFloat(const std::string& s, float& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

}  // namespace

InputScript ParseInputScript(const std::string& text, const std::string& fileName) {
  InputScript script;
  std::istringstream in(text);
  std::string line;
  int lineNo = 0;
  std::unordered_set<std::string> keyNames;
  while (std::getline(in, line)) {
    ++lineNo;
    if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string word; words >> word;) w.push_back(word);
    if (w.empty()) continue;
    auto fail = [&](const std::string& what) {
      script.events.clear();
      script.error = fileName + ":" + std::to_string(lineNo) + ": " + what;
      return script;
    };
    ScriptEvent e;
    if (!ToInt(w[0], e.frame)) return fail("expected a frame number of 0 or more, got '" + Excerpt(w[0]) + "'");
    if (w.size() < 2) return fail("expected an event after the frame number (down, move, up, key, pause, resume)");
    const std::string& verb = w[1];
    if (verb == "down" || verb == "move") {
      if (w.size() != 4 || !ToFloat(w[2], e.position.x) || !ToFloat(w[3], e.position.y))
        return fail("expected 'FRAME " + Excerpt(verb) + " X Y' with X and Y in pixels");
      e.kind = verb == "down" ? ScriptEvent::Kind::Down : ScriptEvent::Kind::Move;
    } else if (verb == "up" || verb == "pause" || verb == "resume") {
      if (w.size() != 2) return fail("expected nothing after '" + Excerpt(verb) + "'");
      e.kind = verb == "up" ? ScriptEvent::Kind::Up : verb == "pause" ? ScriptEvent::Kind::Pause : ScriptEvent::Kind::Resume;
    } else if (verb == "key") {
      if (w.size() != 4 || (w[3] != "down" && w[3] != "up")) return fail("expected 'FRAME key NAME down|up'");
      e.kind = ScriptEvent::Kind::Key;
      e.key = w[2];
      e.keyDown = w[3] == "down";
      // The input service keeps every key it has been told of and looks
      // each one up in turn: a script may name a keyboard's worth of keys,
      // not millions.
      if (e.key.size() > kMaxKeyNameLength)
        return fail("expected a key name of at most " + std::to_string(kMaxKeyNameLength) + " characters, got '" +
                    Excerpt(e.key) + "'");
      if (keyNames.insert(e.key).second && keyNames.size() > kMaxScriptKeys)
        return fail("more than " + std::to_string(kMaxScriptKeys) + " different keys in one script");
    } else {
      return fail("unknown event '" + Excerpt(verb) + "' (expected down, move, up, key, pause or resume)");
    }
    script.events.push_back(std::move(e));
  }
  std::stable_sort(script.events.begin(), script.events.end(),
                   [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
  return script;
}

InputScript LoadInputScript(const std::string& path) {
  auto fail = [&path](const std::string& why) {
    InputScript s;
    s.error = path + ": cannot read the input script: " + why;
    return s;
  };
  // Only a plain file: a folder would read as an empty script, and a device
  // such as /dev/zero would be read without end.
  std::error_code ec;
  const std::filesystem::file_status st = std::filesystem::status(path, ec);
  if (st.type() == std::filesystem::file_type::not_found) return fail("it does not exist");
  if (ec) return fail(ec.message());
  if (std::filesystem::is_directory(st)) return fail("it is a folder, not a file");
  if (!std::filesystem::is_regular_file(st)) return fail("it is not a regular file");
  std::ifstream in(path, std::ios::binary);
  if (!in) return fail(std::strerror(errno));
  // Read in pieces up to the limit: the file may still be growing.
  std::string text;
  char buffer[64 * 1024];
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    text.append(buffer, static_cast<size_t>(in.gcount()));
    if (text.size() > kMaxInputScriptBytes)
      return fail("it is larger than " + std::to_string(kMaxInputScriptBytes / (1024 * 1024)) + " MB");
  }
  if (in.bad()) return fail("a read failed");
  return ParseInputScript(text, path);
}

}  // namespace hd
