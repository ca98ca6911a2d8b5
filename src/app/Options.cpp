#include "app/Options.h"

#include <charconv>

namespace hd {
namespace {

template <class T>
bool ParseWhole(const std::string& text, T& out, T min) {
  T v{};
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || p != text.data() + text.size() || v < min) return false;
  out = v;
  return true;
}

bool IsNumber(const std::string& s) { return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos; }

}  // namespace

const char* UsageText() {
  return "usage: hoverdig [options]\n"
         "  --headless           run without a window or sound, 1/60 s a frame\n"
         "  --scene N|FILE       build index to open (default 0, the boot scene), or a scene file\n"
         "  --frames N           frames to run (headless default 600)\n"
         "  --seed N             seed of the random source (default 1)\n"
         "  --save PATH          save file (default $XDG_DATA_HOME/hoverdig/save.db)\n"
         "  --memory-store       keep the save in memory only\n"
         "  --input FILE         scripted input, one event a line:\n"
         "                         FRAME down X Y | FRAME move X Y | FRAME up\n"
         "                         FRAME key NAME down|up | FRAME pause | FRAME resume\n"
         "  --report FILE        write a JSON report at exit ('-' for standard output)\n"
         "  --content DIR        content folder (default: the one built in)\n"
         "  --screenshot FILE    write the last frame as PNG\n"
         "  --stats              print frame-time figures at exit\n"
         "  --bot                the bot plays through the levels once (headless default:\n"
         "                       up to 216000 frames, an hour of game time); --report adds\n"
         "                       its record under \"bot\"; exit code 3 when it gave up\n"
         "  --help               this text\n";
}

ParseResult ParseOptions(const std::vector<std::string>& args) {
  ParseResult r;
  Options& o = r.options;
  auto fail = [&](std::string message) {
    r.error = std::move(message);
    return r;
  };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) return false;
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--memory-store") {
      o.memoryStore = true;
    } else if (a == "--stats") {
      o.stats = true;
    } else if (a == "--bot") {
      o.bot = true;
    } else if (a == "--scene") {
      if (!value(v)) return fail("--scene needs a build index or a scene file");
      if (IsNumber(v)) {
        if (!ParseWhole(v, o.scene, 0)) return fail("--scene: '" + v + "' is not a build index");
      } else {
        o.scenePath = v;
      }
    } else if (a == "--frames") {
      if (!value(v) || !ParseWhole<int64_t>(v, o.frames, 0))
        return fail("--frames needs a whole number of 0 or more" + (v.empty() ? std::string() : ", got '" + v + "'"));
    } else if (a == "--seed") {
      if (!value(v) || !ParseWhole<uint64_t>(v, o.seed, 0))
        return fail("--seed needs a whole number of 0 or more" + (v.empty() ? std::string() : ", got '" + v + "'"));
    } else if (a == "--save") {
      if (!value(o.savePath) || o.savePath.empty()) return fail("--save needs a file path");
    } else if (a == "--input") {
      if (!value(o.inputPath) || o.inputPath.empty()) return fail("--input needs a file path");
    } else if (a == "--report") {
      if (!value(o.reportPath) || o.reportPath.empty()) return fail("--report needs a file path or '-'");
    } else if (a == "--content") {
      if (!value(o.contentDir) || o.contentDir.empty()) return fail("--content needs a folder");
    } else if (a == "--screenshot") {
      if (!value(o.screenshotPath) || o.screenshotPath.empty()) return fail("--screenshot needs a file path");
    } else {
      return fail("unknown option '" + a + "' (try --help)");
    }
  }
  if (o.memoryStore && !o.savePath.empty()) return fail("--save and --memory-store cannot be used together");
  return r;
}

}  // namespace hd
