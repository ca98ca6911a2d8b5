#pragma once
#include <string>
#include <vector>

#include "core/RichText.h"
#include "core/UiGraphic.h"

namespace hd {

enum class TextAlignment { Left = 0, Center = 1, Right = 2 };

// A line of text in its rectangle, with the rich-text tags of RichText.h.
// Scaling it is scaling its object (SetLocalScale). Labels take no touches
// unless raycastTarget is set: a caption over the play field must not stop
// the joystick.
class TextLabel : public UiGraphic {
 public:
  TextLabel() { raycastTarget = false; }

  std::string text;
  float fontSize = 36;
  TextAlignment alignment = TextAlignment::Center;
  bool richText = true;  // false: tags are shown as they are
  // A drop shadow under every glyph, shadowDistance units down and right;
  // none while its alpha is 0. It keeps white text readable on bright sand.
  ColorRGBA shadowColor{0.12f, 0.16f, 0.27f, 0};
  float shadowDistance = 3;

  void SetText(std::string value) { text = std::move(value); }
  // The styled runs of the current text, colour and size.
  const std::vector<TextRun>& Runs() const;
  // The text without its tags.
  std::string PlainText() const;

 private:
  mutable std::vector<TextRun> runs_;
  mutable std::string parsedText_;
  mutable ColorRGBA parsedColor_;
  mutable float parsedSize_ = -1;
  mutable bool parsedRich_ = true;
};

}  // namespace hd
