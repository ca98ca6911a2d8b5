/*
 * Gives a label's text as styled runs, parsed again only when an input to the parse differs from
 * the copy kept with the cached runs.
 */
#include "core/TextLabel.h"

#include "core/TypeRegistry.h"

namespace hd {

HD_ENUM(TextAlignment, {"Left", 0}, {"Center", 1}, {"Right", 2});

// The reference is to the cache itself, so a later call after a change rewrites what it shows.
const std::vector<TextRun>& TextLabel::Runs() const {
  if (text != parsedText_ || !(color == parsedColor_) || fontSize != parsedSize_ || richText != parsedRich_) {
    parsedText_ = text;
    parsedColor_ = color;
    parsedSize_ = fontSize;
    parsedRich_ = richText;
    if (richText) {
      ParseRichText(text, color, fontSize, runs_);
    } else {
      runs_.clear();
      // Without rich text, tags stay as literal characters in a single run; empty text gives no
      // runs.
      if (!text.empty()) runs_.push_back({text, color, fontSize, 0});
    }
  }
  return runs_;
}

std::string TextLabel::PlainText() const { return richText ? PlainRichText(text) : text; }

HD_COMPONENT(TextLabel, UiGraphic) {
  type.Field("text", &TextLabel::text)
      .Field("fontSize", &TextLabel::fontSize)
      .Field("alignment", &TextLabel::alignment)
      .Field("richText", &TextLabel::richText)
      .Field("shadowColor", &TextLabel::shadowColor)
      .Field("shadowDistance", &TextLabel::shadowDistance)
      .Method("SetText", &TextLabel::SetText);
}

}  // namespace hd
