#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "core/ColorRGBA.h"

namespace hd {

// A stretch of label text drawn in one style.
struct TextRun {
  std::string text;
  ColorRGBA color;
  float size = 0;     // font size
  float voffset = 0;  // raised by this much, in font-size units (negative: lowered)
  friend bool operator==(const TextRun&, const TextRun&) = default;
};

// Splits label text into styled runs. Tags, each closed by </tag> (nested tags
// close innermost first; an unclosed one lasts to the end):
//   <color=#RRGGBB>, <color=#RRGGBBAA>, <color=#RGB>, <color=red> (a few names)
//   <size=140%> (of the base size), <size=1.5em> (of the base size), <size=24>
//   <voffset=-.15em> (of the size in force), <voffset=4>
// A tag that is not one of these, or has a value that does not read, is
// shown as text; a closing tag with nothing open is dropped. Neighbouring
// runs of the same style are merged and empty ones left out.
std::vector<TextRun> ParseRichText(std::string_view text, ColorRGBA baseColor, float baseSize);
// The same into `out` (cleared first), reusing its storage.
void ParseRichText(std::string_view text, ColorRGBA baseColor, float baseSize, std::vector<TextRun>& out);

// The text a player reads: the runs' text joined.
std::string PlainRichText(std::string_view text);

}  // namespace hd
