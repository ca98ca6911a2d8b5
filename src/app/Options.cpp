/*
 * Turns the command line into an Options value. ParseOptions walks the arguments once, filling
 * fields as it goes, and the first bad one ends it with a message in ParseResult::error. Numbers
 * go through ParseWhole, which takes a text whole or not at all. Rules between options are tested
 * after the walk, so the order on the command line does not matter to them. What an unset field
 * means, such as frames at -1, is settled later by the code that runs the game.
 */
#include "app/Options.h"

#include <charconv>

namespace hd {
namespace {

// Leaves `out` as it was on failure. Trailing characters, an empty text and a number too large for
// T are refused, and for an unsigned T so is any minus sign, which from_chars does not read there.
template <class T>
bool ParseWhole(const std::string& text, T& out, T min) {
  T v{};
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || p != text.data() + text.size() || v < min) return false;
  out = v;
  return true;
}

// Digits only, so --scene takes "-1" for a file name. A number too large for an int still counts
// as a number here and is then refused as a build index.
bool IsNumber(const std::string& s) { return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos; }

// "X,Y,W,H": four whole numbers of pixels, the width and height above 0.
bool ParseSafeArea(const std::string& text, std::array<float, 4>& out) {
  std::array<float, 4> v{};
  size_t from = 0;
  // "0,40,1080,2200" is cut at the commas at 1, 4 and 9, and the last piece runs to the end, 14. A
  // fifth number would stay in that last piece, as in "2200,5", and ParseWhole refuses it.
  for (size_t i = 0; i < 4; ++i) {
    const size_t comma = i < 3 ? text.find(',', from) : text.size();
    if (comma == std::string::npos) return false;
    int n = 0;
    if (!ParseWhole(text.substr(from, comma - from), n, 0)) return false;
    v[i] = static_cast<float>(n);
    from = comma + 1;
  }
  if (v[2] <= 0 || v[3] <= 0) return false;
  out = v;
  return true;
}

}  // namespace

// The figures are plain text, repeated by hand: scene 0 and seed 1 come from the defaults in
// Options, 600 and 216000 frames and exit code 3 from the constants in Runner.cpp. Change them
// together.
const char* UsageText() {
  return "usage: hoverdig [options]\n"
         "  --headless           run without a window or sound, 1/60 s a frame\n"
         "  --scene N|FILE       build index to open (default 0, the boot scene), or a scene file\n"
         "  --frames N           frames of 1/60 s to run (headless default 600; a window: until closed)\n"
         "  --seed N             seed of the random source (default 1)\n"
         "  --save PATH          save file (default $XDG_DATA_HOME/hoverdig/save.db)\n"
         "  --memory-store       keep the save in memory only\n"
         "  --input FILE         scripted input, one event a line:\n"
         "                         FRAME down X Y | FRAME move X Y | FRAME up\n"
         "                         FRAME key NAME down|up | FRAME pause | FRAME resume\n"
         "                         FRAME screen WIDTH HEIGHT (the play screen's size in pixels)\n"
         "  --record FILE        write the run's input as an input script (with its seed and scene)\n"
         "  --replay FILE        play a recorded script: --input FILE with the seed and scene it names\n"
         "  --report FILE        write a JSON report at exit ('-' for standard output)\n"
         "  --check              check every scene, template and sample of the content and exit\n"
         "                       (0: no problems, 1: one line for each problem found)\n"
         "  --content DIR        content folder (default: the one built in)\n"
         "  --screenshot FILE    write the last frame as PNG\n"
         "  --size WxH           window (or headless screen) size, e.g. 1080x2340 for a phone held upright\n"
         "  --stats              print frame-time figures at exit\n"
         "  --safe-area X,Y,W,H  the screen's safe area in pixels of the window, from its\n"
         "                       bottom-left corner (see the play screen as it fits a\n"
         "                       phone with a notch); default: the whole window\n"
         "  --bot                the bot plays through the levels once (headless default:\n"
         "                       up to 216000 frames, an hour of game time); --report adds\n"
         "                       its record under \"bot\"; exit code 3 when it gave up\n"
         "  --help               this text\n";
}

// `args` must not start with the program's name, which would be refused as an unknown option.
ParseResult ParseOptions(const std::vector<std::string>& args) {
  ParseResult r;
  Options& o = r.options;
  auto fail = [&](std::string message) {
    r.error = std::move(message);
    return r;
  };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Moves `i` on to the value, so that the loop does not read it as an option. The value is
    // taken whatever it looks like, which is how "--report -" works.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) return false;
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--help" || a == "-h") {
      // Just noted: the walk goes on, so a bad argument after it is still an error.
      o.help = true;
    } else if (a == "--memory-store") {
      o.memoryStore = true;
    } else if (a == "--stats") {
      o.stats = true;
    } else if (a == "--check") {
      o.check = true;
    } else if (a == "--bot") {
      o.bot = true;
    } else if (a == "--scene") {
      if (!value(v)) return fail("--scene needs a build index or a scene file");
      o.sceneGiven = true;
      if (IsNumber(v)) {
        if (!ParseWhole(v, o.scene, 0)) return fail("--scene: '" + v + "' is not a build index");
      } else {
        o.scenePath = v;
      }
    } else if (a == "--frames") {
      // The type is spelled out because the plain 0 is an int and T could not be deduced from
      // both. As the least value is 0, the -1 for "not given" cannot be typed in.
      if (!value(v) || !ParseWhole<int64_t>(v, o.frames, 0))
        return fail("--frames needs a whole number of 0 or more" + (v.empty() ? std::string() : ", got '" + v + "'"));
    } else if (a == "--seed") {
      if (!value(v) || !ParseWhole<uint64_t>(v, o.seed, 0))
        return fail("--seed needs a whole number of 0 or more" + (v.empty() ? std::string() : ", got '" + v + "'"));
      // Lets a replay tell a seed typed here, which wins, from the default, which gives way to the
      // recorded one.
      o.seedGiven = true;
    } else if (a == "--save") {
      // An empty path is refused because an empty field stands for "not given" in the tests below
      // and in Runner.cpp.
      if (!value(o.savePath) || o.savePath.empty()) return fail("--save needs a file path");
    } else if (a == "--input") {
      if (!value(o.inputPath) || o.inputPath.empty()) return fail("--input needs a file path");
    } else if (a == "--record") {
      if (!value(o.recordPath) || o.recordPath.empty()) return fail("--record needs a file path");
    } else if (a == "--replay") {
      if (!value(o.replayPath) || o.replayPath.empty()) return fail("--replay needs a file path");
    } else if (a == "--report") {
      if (!value(o.reportPath) || o.reportPath.empty()) return fail("--report needs a file path or '-'");
    } else if (a == "--content") {
      if (!value(o.contentDir) || o.contentDir.empty()) return fail("--content needs a folder");
    } else if (a == "--size") {
      const bool given = value(v);
      const size_t x = v.find('x');
      // "1080x2340" has its 'x' at 4, giving 1080 and 2340; "1080x" leaves an empty height, which
      // ParseWhole refuses.
      if (!given || x == std::string::npos || !ParseWhole(v.substr(0, x), o.width, 16) ||
          !ParseWhole(v.substr(x + 1), o.height, 16))
        return fail("--size needs WIDTHxHEIGHT in pixels, each 16 or more" +
                    (v.empty() ? std::string() : ", got '" + v + "'"));
    } else if (a == "--screenshot") {
      if (!value(o.screenshotPath) || o.screenshotPath.empty()) return fail("--screenshot needs a file path");
    } else if (a == "--safe-area") {
      std::array<float, 4> area{};
      if (!value(v) || !ParseSafeArea(v, area))
        return fail("--safe-area needs X,Y,W,H in whole pixels, width and height above 0" +
                    (v.empty() ? std::string() : ", got '" + v + "'"));
      o.safeArea = area;
    } else {
      return fail("unknown option '" + a + "' (try --help)");
    }
  }
  if (o.memoryStore && !o.savePath.empty()) return fail("--save and --memory-store cannot be used together");
  if (!o.replayPath.empty() && !o.inputPath.empty())
    return fail("--replay and --input cannot be used together (a replay is its own input)");
  if (o.check) {
    // The check runs no game: of the rest, only the content folder means anything to it.
    const bool onlyContent = args.size() == (o.contentDir.empty() ? 1u : 3u);
    if (!onlyContent) return fail("--check takes no other option than --content DIR");
  }
  return r;
}

}  // namespace hd
