// The bot's part of the run report, and its console summary.
#include <cstdio>
#include <string>

#include "bot/Bot.h"
#include "core/SceneObject.h"
#include "core/World.h"

namespace hd {
namespace {

void Quote(std::string& out, const std::string& s) {
  out += '"';
  // Read as unsigned, since with a signed char the bytes from 0x80 up would be negative and fall
  // into the control branch below. As it is, UTF-8 text passes through byte for byte.
  for (unsigned char c : s) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      // An escape is six characters plus the terminator, which fits in eight.
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  out += '"';
}

// Fixed decimals: the same run writes the same text.
std::string Fixed(double v, int decimals) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}

// Writes the items on one line, in order; an empty vector gives []. What item returns goes in as
// it stands, with no quoting, so it must already be valid JSON, as the numbers from Int and Fixed
// are.
template <class T, class F>
void Array(std::string& out, const std::vector<T>& items, F&& item) {
  out += '[';
  for (size_t i = 0; i < items.size(); ++i) {
    if (i) out += ", ";
    out += item(items[i]);
  }
  out += ']';
}

// A std::map is walked in key order, so equal counts give equal text whatever order they were
// recorded in.
void Counts(std::string& out, const std::map<std::string, int>& counts) {
  out += '{';
  bool first = true;
  for (const auto& [id, n] : counts) {
    if (!first) out += ", ";
    first = false;
    Quote(out, id);
    out += ": " + std::to_string(n);
  }
  out += '}';
}

std::string Int(int v) { return std::to_string(v); }

// Total over all ids, 0 for an empty map; Summary prints it where the JSON lists each id.
int Sum(const std::map<std::string, int>& counts) {
  int n = 0;
  for (const auto& [id, k] : counts) n += k;
  return n;
}

// Appends one level as a JSON object. pad indents its opening and closing lines and the fields sit
// two spaces deeper. Nothing follows the closing brace, because ReportJson decides whether a comma
// comes next.
void Level(std::string& out, const LevelRecord& r, const std::string& pad) {
  const std::string in = pad + "  ";
  out += pad + "{\n";
  out += in + "\"level\": " + Int(r.level) + ",\n";
  out += in + "\"buildIndex\": " + Int(r.buildIndex) + ",\n";
  out += in + "\"cycle\": " + Int(r.cycle) + ",\n";
  out += in + "\"scene\": ";
  Quote(out, r.scene);
  out += ",\n";
  out += in + "\"finished\": " + (r.finished ? "true" : "false") + ",\n";
  out += in + "\"seconds\": " + Fixed(r.seconds, 3) + ",\n";
  out += in + "\"strikes\": " + Int(r.strikes) + ",\n";
  out += in + "\"tilesDestroyed\": " + Int(r.tilesDestroyed) + ",\n";
  out += in + "\"gatesDestroyed\": " + Int(r.gatesDestroyed) + ",\n";
  out += in + "\"pickups\": " + Int(r.pickups) + ",\n";
  out += in + "\"bonesDelivered\": " + Int(r.bonesDelivered) + ",\n";
  out += in + "\"charges\": " + Int(r.charges) + ",\n";
  out += in + "\"chargesOnPad\": " + Int(r.chargesOnPad) + ",\n";
  out += in + "\"upgradesBought\": {\"diggingPower\": " + Int(r.upgradesPower) +
         ", \"energyCapacity\": " + Int(r.upgradesCapacity) + "},\n";
  out += in + "\"skillsBought\": ";
  Counts(out, r.skillsBought);
  out += ",\n" + in + "\"skillsUsed\": ";
  Counts(out, r.skillsUsed);
  out += ",\n" + in + "\"upgradePrices\": {\"diggingPower\": ";
  Array(out, r.powerPrices, Int);
  out += ", \"energyCapacity\": ";
  Array(out, r.capacityPrices, Int);
  out += "},\n";
  out += in + "\"skillPrices\": ";
  Counts(out, r.skillPrices);
  out += ",\n";
  out += in + "\"gaveUp\": " + (r.gaveUp ? "true" : "false") + ",\n";
  // The bracket is left open without a line break: each note brings its own break, so an empty
  // list stays on one line.
  out += in + "\"stuck\": [";
  for (size_t i = 0; i < r.stuck.size(); ++i) {
    const StuckNote& n = r.stuck[i];
    out += i ? ",\n" : "\n";
    // The spot is a point on the ground plane, so its y is written as the world's z.
    out += in + "  {\"seconds\": " + Fixed(n.seconds, 2) + ", \"x\": " + Fixed(n.at.x, 2) + ", \"z\": " + Fixed(n.at.y, 2) +
           ", \"doing\": ";
    Quote(out, n.doing);
    out += ", \"action\": ";
    Quote(out, n.action);
    out += "}";
  }
  // With no notes the bracket closes straight away as []; otherwise it goes on a line of its own
  // under the notes.
  out += r.stuck.empty() ? "],\n" : "\n" + in + "],\n";
  // One sample a game second, as columns.
  const auto& s = r.samples;
  // Each column walks the same samples in the same order, so entry i of every array belongs to the
  // moment in "seconds"[i]. A new column must keep to that. Without samples the keys remain, each
  // with an empty array.
  out += in + "\"series\": {\n";
  out += in + "  \"seconds\": ";
  Array(out, s, [](const LevelSample& x) { return Fixed(x.seconds, 2); });
  out += ",\n" + in + "  \"Cash\": ";
  Array(out, s, [](const LevelSample& x) { return Int(x.cash); });
  out += ",\n" + in + "  \"Gem\": ";
  Array(out, s, [](const LevelSample& x) { return Int(x.gem); });
  out += ",\n" + in + "  \"Bone\": ";
  Array(out, s, [](const LevelSample& x) { return Int(x.bone); });
  out += ",\n" + in + "  \"energy\": ";
  Array(out, s, [](const LevelSample& x) { return Fixed(x.energy, 2); });
  out += ",\n" + in + "  \"energyCapacity\": ";
  Array(out, s, [](const LevelSample& x) { return Fixed(x.capacity, 2); });
  out += ",\n" + in + "  \"diggingPower\": ";
  Array(out, s, [](const LevelSample& x) { return Fixed(x.power, 2); });
  // The next upgrade's price at each sample (-1: none to buy).
  out += ",\n" + in + "  \"diggingPowerPrice\": ";
  Array(out, s, [](const LevelSample& x) { return Int(x.powerPrice); });
  out += ",\n" + in + "  \"energyCapacityPrice\": ";
  Array(out, s, [](const LevelSample& x) { return Int(x.capacityPrice); });
  // The last column and the last field of the level take no comma; one added after them has to
  // supply it here.
  out += "\n" + in + "}\n";
  out += pad + "}";
}

}  // namespace

// Returns a fragment, not a whole document: the "bot" key and its object, with no outer braces and
// no newline at the end. The caller places it inside an object, and the fixed indents assume a
// depth of two spaces.
std::string Bot::ReportJson(int64_t frames, double wallSeconds) const {
  double game = 0;
  // Sums the time of the recorded levels only, so playSeconds can differ from gameSeconds, which
  // is the world's own clock.
  for (const LevelRecord& r : levels_) game += r.seconds;
  const double gameClock = world_.time();
  std::string out = "\"bot\": {\n";
  out += "    \"seed\": " + std::to_string(settings_.seed) + ",\n";
  out += "    \"frames\": " + std::to_string(frames) + ",\n";
  out += "    \"gameSeconds\": " + Fixed(gameClock, 3) + ",\n";
  out += "    \"playSeconds\": " + Fixed(game, 3) + ",\n";
  // The std::string is needed: a literal and the chosen literal are both char pointers, which
  // cannot be added.
  out += "    \"finishedCycle\": " + std::string(finishedCycle_ ? "true" : "false") + ",\n";
  out += "    \"cycles\": " + std::to_string(cyclesPlayed_) + ",\n";
  out += "    \"gaveUp\": " + std::string(gaveUp_ ? "true" : "false") + ",\n";
  // The only figures that differ between two runs of the same save.
  out += "    \"wallSeconds\": " + Fixed(wallSeconds, 3) + ",\n";
  // Game time per second of real time: 600 game seconds in 20 real ones give 30.0. A wall time of
  // zero or less writes 0.0 instead of dividing by it.
  out += "    \"realTimeFactor\": " + Fixed(wallSeconds > 0 ? gameClock / wallSeconds : 0, 1) + ",\n";
  out += "    \"levels\": [";
  for (size_t i = 0; i < levels_.size(); ++i) {
    out += i ? ",\n" : "\n";
    Level(out, levels_[i], "      ");
  }
  // The same rule as for the stuck notes: [] when no level was recorded, otherwise the bracket on
  // its own line.
  out += levels_.empty() ? "]\n" : "\n    ]\n";
  out += "  }";
  return out;
}

// Builds one line of text per recorded level, then a closing line once at least one cycle has been
// played; with none played that line is left out.
std::string Bot::Summary() const {
  std::string out;
  for (const LevelRecord& r : levels_) {
    char buf[512];
    // snprintf never writes past buf, so a very long scene name shortens the line instead of
    // overrunning it. The two kinds of upgrade are added into one figure here, while the JSON
    // keeps them apart.
    std::snprintf(buf, sizeof buf,
                  "bot: level %d (scene %d, %s): %s after %.1f s; %d tiles, %d gates, %d strikes, %d pick-ups, "
                  "%d bones delivered, %d charges (%d on the pad), %d upgrades, %d skills bought, %d used",
                  r.level, r.buildIndex, r.scene.c_str(), r.finished ? "finished" : "not finished", r.seconds,
                  r.tilesDestroyed, r.gatesDestroyed, r.strikes, r.pickups, r.bonesDelivered, r.charges, r.chargesOnPad,
                  r.upgradesPower + r.upgradesCapacity, Sum(r.skillsBought), Sum(r.skillsUsed));
    out += buf;
    // The last stuck note is taken as the place where play ended. The check for an empty list must
    // stay, since back() on an empty vector is undefined.
    if (r.gaveUp && !r.stuck.empty()) {
      const StuckNote& n = r.stuck.back();
      // buf can be used again because the level's text has already been copied into out.
      std::snprintf(buf, sizeof buf, "; gave up at (%.1f, %.1f) %.1f s in: %s", n.at.x, n.at.y, n.seconds,
                    n.doing.c_str());
      out += buf;
    }
    out += "\n";
  }
  if (cyclesPlayed_ == 1) out += "bot: played the whole cycle of levels\n";
  if (cyclesPlayed_ > 1) out += "bot: played the whole cycle of levels " + std::to_string(cyclesPlayed_) + " times\n";
  return out;
}

}  // namespace hd
