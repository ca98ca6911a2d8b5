/*
 * Splits text with inline color, size and voffset tags into runs of one style each. Parser scans
 * left to right: plain text goes to Emit under the current style, while a bracketed tag goes to
 * Apply, which switches that style and keeps the former one on a stack. A tag Apply refuses is
 * emitted as text, so unknown markup stays visible. Styles still open at the end of the text
 * simply lapse with the parser.
 */
#include "core/RichText.h"

#include <cctype>
#include <charconv>
#include <cmath>

#include "core/FloatChars.h"

namespace hd {
namespace {

struct Style {
  ColorRGBA color;
  float size;
  float voffset;
};

// Styles opened by tags, innermost last; each tag kind closes its own latest.
enum class TagKind { Color, Size, VOffset };
struct Open {
  TagKind kind;
  Style before;  // the style in force before the tag opened
};

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// Outer spaces go first, then one matching pair of quotes, so "red" in quotes gives red. Spaces
// inside the quotes stay.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  // The length check keeps a lone quote from counting as both ends.
  if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front()) {
    s.remove_prefix(1);
    s.remove_suffix(1);
  }
  return s;
}

// The whole text must be one finite number: 12abc stops short of the end and fails. On failure out
// keeps its old value.
bool ParseNumber(std::string_view s, float& out) {
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty()) return false;
  float v = 0;
  auto [end, ec] = FloatFromChars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return false;
  out = v;
  return true;
}

// "140%", "1.5em", "24" or "24px"; unit is what the value is taken of.
enum class Unit { Plain, Percent, Em };
// The number comes back unscaled, 140% as 140 with Unit::Percent, because what it is a share of
// differs between size and voffset.
bool ParseMeasure(std::string_view s, float& value, Unit& unit) {
  unit = Unit::Plain;
  if (s.ends_with('%')) {
    unit = Unit::Percent;
    s.remove_suffix(1);
  } else if (s.ends_with("em")) {
    unit = Unit::Em;
    s.remove_suffix(2);
  } else if (s.ends_with("px")) {
    s.remove_suffix(2);
  }
  return ParseNumber(s, value);
}

bool ParseColor(std::string_view s, ColorRGBA& out) {
  // Each digit is doubled to reach the long form: #f80 becomes #ff8800.
  if ((s.size() == 4 || s.size() == 5) && s[0] == '#') {  // #RGB, #RGBA
    std::string wide = "#";
    for (size_t i = 1; i < s.size(); ++i) wide.append(2, s[i]);
    return ColorRGBA::TryParseHex(wide, out);
  }
  if (ColorRGBA::TryParseHex(s, out)) return true;
  static constexpr struct {
    std::string_view name;
    ColorRGBA color;
  } kNames[] = {
      {"black", {0, 0, 0, 1}},         {"white", {1, 1, 1, 1}},      {"red", {1, 0, 0, 1}},
      {"green", {0, 1, 0, 1}},         {"blue", {0, 0, 1, 1}},       {"yellow", {1, 0.92f, 0.016f, 1}},
      {"orange", {1, 0.5f, 0, 1}},     {"purple", {0.63f, 0.13f, 0.94f, 1}}, {"cyan", {0, 1, 1, 1}},
      {"magenta", {1, 0, 1, 1}},       {"grey", {0.5f, 0.5f, 0.5f, 1}}, {"gray", {0.5f, 0.5f, 0.5f, 1}},
  };
  for (const auto& n : kNames)
    if (EqualsIgnoreCase(s, n.name)) {
      out = n.color;
      return true;
    }
  return false;
}

class Parser {
 public:
  // Emit may extend the last run already in out, so out must start empty and outlive the parser.
  Parser(ColorRGBA baseColor, float baseSize, std::vector<TextRun>& out)
      : base_{baseColor, baseSize, 0}, style_(base_), out_(out) {}

  void Run(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
      const size_t lt = text.find('<', i);
      if (lt == std::string_view::npos) {
        Emit(text.substr(i));
        return;
      }
      Emit(text.substr(i, lt - i));
      const size_t gt = text.find('>', lt + 1);
      if (gt == std::string_view::npos) {
        Emit(text.substr(lt));
        return;
      }
      // A '<' inside the would-be tag starts the real one: the first is text.
      const size_t inner = text.find('<', lt + 1);
      // In "1 < 2 <size=24>" the piece "< 2 " is emitted as text and the scan resumes at the
      // second bracket.
      if (inner != std::string_view::npos && inner < gt) {
        Emit(text.substr(lt, inner - lt));
        i = inner;
        continue;
      }
      const std::string_view tag = text.substr(lt + 1, gt - lt - 1);
      if (!Apply(tag)) Emit(text.substr(lt, gt - lt + 1));
      i = gt + 1;
    }
  }

 private:
  bool Apply(std::string_view tag) {
    if (tag.starts_with('/')) {
      TagKind kind;
      if (!KindOf(Trim(tag.substr(1)), kind)) return false;
      // The search runs from the innermost tag outwards. With color then size open, a closing
      // color tag matches at k = 0 and drops both entries; a later closing size tag then finds
      // nothing and is swallowed.
      for (size_t k = open_.size(); k-- > 0;) {
        if (open_[k].kind != kind) continue;
        // Closing an outer tag also ends the ones opened inside it.
        style_ = open_[k].before;
        open_.resize(k);
        return true;
      }
      return true;  // nothing of that kind open: dropped
    }
    const size_t eq = tag.find('=');
    if (eq == std::string_view::npos) return false;
    TagKind kind;
    if (!KindOf(Trim(tag.substr(0, eq)), kind)) return false;
    const std::string_view value = Trim(tag.substr(eq + 1));
    // Work on a copy, so a value that fails to parse leaves the current style as it was.
    Style next = style_;
    switch (kind) {
      case TagKind::Color:
        if (!ParseColor(value, next.color)) return false;
        break;
      case TagKind::Size: {
        float v;
        Unit u;
        if (!ParseMeasure(value, v, u)) return false;
        // Relative sizes are taken of the base size, so nested tags don't compound: with base 20,
        // 150% gives 30, and 50% inside it gives 10, not 15.
        next.size = u == Unit::Percent ? base_.size * v / 100.0f : u == Unit::Em ? base_.size * v : v;
        if (next.size < 0) return false;
        break;
      }
      case TagKind::VOffset: {
        float v;
        Unit u;
        if (!ParseMeasure(value, v, u)) return false;
        // Offsets are taken of the size in force here: within size 30, 50% gives 15.
        next.voffset = u == Unit::Percent ? style_.size * v / 100.0f : u == Unit::Em ? style_.size * v : v;
        break;
      }
    }
    // Pushed only once the value is accepted, so a refused tag leaves nothing for a closing tag to
    // match.
    open_.push_back({kind, style_});
    style_ = next;
    return true;
  }

  static bool KindOf(std::string_view name, TagKind& kind) {
    if (EqualsIgnoreCase(name, "color")) kind = TagKind::Color;
    else if (EqualsIgnoreCase(name, "size")) kind = TagKind::Size;
    else if (EqualsIgnoreCase(name, "voffset")) kind = TagKind::VOffset;
    else return false;
    return true;
  }

  void Emit(std::string_view text) {
    if (text.empty()) return;
    // Text in an unchanged style joins the last run, so a stray bracket or a tag that changes
    // nothing doesn't split it.
    if (!out_.empty()) {
      TextRun& last = out_.back();
      if (last.color == style_.color && last.size == style_.size && last.voffset == style_.voffset) {
        last.text.append(text);
        return;
      }
    }
    out_.push_back({std::string(text), style_.color, style_.size, style_.voffset});
  }

  // Must stay declared before style_, which is initialized from it.
  Style base_;
  Style style_;
  std::vector<Open> open_;
  std::vector<TextRun>& out_;
};

}  // namespace

void ParseRichText(std::string_view text, ColorRGBA baseColor, float baseSize, std::vector<TextRun>& out) {
  out.clear();
  Parser(baseColor, baseSize, out).Run(text);
}

std::vector<TextRun> ParseRichText(std::string_view text, ColorRGBA baseColor, float baseSize) {
  std::vector<TextRun> out;
  ParseRichText(text, baseColor, baseSize, out);
  return out;
}

std::string PlainRichText(std::string_view text) {
  std::string plain;
  // Color and size are arbitrary here, since only the text of the runs is kept.
  for (const TextRun& r : ParseRichText(text, ColorRGBA::White(), 1)) plain += r.text;
  return plain;
}

}  // namespace hd
