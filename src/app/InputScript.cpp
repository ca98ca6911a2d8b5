#include "app/InputScript.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>

#include "core/FloatChars.h"
#include "core/World.h"
#if HD_HAS_INPUT
#include "core/Input.h"
#endif

namespace hd {
namespace {

bool ToInt(const std::string& s, int64_t& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size() && out >= 0;
}

bool ToFloat(const std::string& s, float& out) {
  auto [p, ec] = FloatFromChars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

}  // namespace

InputScript ParseInputScript(const std::string& text, const std::string& fileName) {
  InputScript script;
  std::istringstream in(text);
  std::string line;
  int lineNo = 0;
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
    if (!ToInt(w[0], e.frame)) return fail("expected a frame number of 0 or more, got '" + w[0] + "'");
    if (w.size() < 2) return fail("expected an event after the frame number (down, move, up, key, pause, resume)");
    const std::string& verb = w[1];
    if (verb == "down" || verb == "move") {
      if (w.size() != 4 || !ToFloat(w[2], e.position.x) || !ToFloat(w[3], e.position.y))
        return fail("expected 'FRAME " + verb + " X Y' with X and Y in pixels");
      e.kind = verb == "down" ? ScriptEvent::Kind::Down : ScriptEvent::Kind::Move;
    } else if (verb == "up" || verb == "pause" || verb == "resume") {
      if (w.size() != 2) return fail("expected nothing after '" + verb + "'");
      e.kind = verb == "up" ? ScriptEvent::Kind::Up : verb == "pause" ? ScriptEvent::Kind::Pause : ScriptEvent::Kind::Resume;
    } else if (verb == "key") {
      if (w.size() != 4 || (w[3] != "down" && w[3] != "up")) return fail("expected 'FRAME key NAME down|up'");
      e.kind = ScriptEvent::Kind::Key;
      e.key = w[2];
      e.keyDown = w[3] == "down";
    } else {
      return fail("unknown event '" + verb + "' (expected down, move, up, key, pause or resume)");
    }
    script.events.push_back(std::move(e));
  }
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

void FeedScriptEvent(World& world, const ScriptEvent& e) {
  const bool pause = e.kind == ScriptEvent::Kind::Pause || e.kind == ScriptEvent::Kind::Resume;
#if HD_HAS_INPUT
  if (Input* input = world.Get<Input>()) {
    switch (e.kind) {
      case ScriptEvent::Kind::Down: input->FeedPointerDown(e.position); break;
      case ScriptEvent::Kind::Move: input->FeedPointerMove(e.position); break;
      case ScriptEvent::Kind::Up: input->FeedPointerUp(); break;
      case ScriptEvent::Kind::Key: input->FeedKey(e.key, e.keyDown); break;
      case ScriptEvent::Kind::Pause: input->FeedPause(world, true); break;
      case ScriptEvent::Kind::Resume: input->FeedPause(world, false); break;
    }
    return;
  }
#endif
  if (pause) world.SetPaused(e.kind == ScriptEvent::Kind::Pause);
}

}  // namespace hd
