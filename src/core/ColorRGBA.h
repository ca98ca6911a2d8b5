#pragma once
#include <cstddef>
#include <string_view>

#include "core/Mathf.h"

namespace hd {

// A linear RGBA colour, each channel nominally 0..1 (not clamped, so sums and
// HDR tints survive until they are drawn).
struct ColorRGBA {
  float r = 1;
  float g = 1;
  float b = 1;
  float a = 1;

  friend constexpr bool operator==(const ColorRGBA&, const ColorRGBA&) = default;

  constexpr ColorRGBA WithAlpha(float alpha) const { return {r, g, b, alpha}; }

  static constexpr ColorRGBA LerpUnclamped(const ColorRGBA& x, const ColorRGBA& y, float t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
  }
  static constexpr ColorRGBA Lerp(const ColorRGBA& x, const ColorRGBA& y, float t) {
    return LerpUnclamped(x, y, Mathf::Clamp01(t));
  }

  // Reads "#RRGGBB" or "#RRGGBBAA" (either case). On bad text returns false
  // and leaves out as it was.
  static constexpr bool TryParseHex(std::string_view text, ColorRGBA& out) {
    if (text.size() != 7 && text.size() != 9) return false;
    if (text[0] != '#') return false;
    float ch[4] = {1, 1, 1, 1};
    for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
      const int hi = HexDigit(text[i + 1]);
      const int lo = HexDigit(text[i + 2]);
      if (hi < 0 || lo < 0) return false;
      ch[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = {ch[0], ch[1], ch[2], ch[3]};
    return true;
  }
  // The colour of text, or fallback when it is not a hex colour.
  static constexpr ColorRGBA FromHex(std::string_view text, ColorRGBA fallback = White()) {
    ColorRGBA c = fallback;
    TryParseHex(text, c);
    return c;
  }

  static constexpr ColorRGBA White() { return {1, 1, 1, 1}; }
  static constexpr ColorRGBA Black() { return {0, 0, 0, 1}; }
  static constexpr ColorRGBA Clear() { return {0, 0, 0, 0}; }
  static constexpr ColorRGBA Red() { return {1, 0, 0, 1}; }
  static constexpr ColorRGBA Green() { return {0, 1, 0, 1}; }
  static constexpr ColorRGBA Blue() { return {0, 0, 1, 1}; }
  static constexpr ColorRGBA Yellow() { return {1, 1, 0, 1}; }
  static constexpr ColorRGBA Gray() { return {0.5f, 0.5f, 0.5f, 1}; }

 private:
  static constexpr int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }
};

constexpr ColorRGBA operator+(const ColorRGBA& x, const ColorRGBA& y) {
  return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a};
}
constexpr ColorRGBA operator-(const ColorRGBA& x, const ColorRGBA& y) {
  return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a};
}
// Component-wise: tints one colour by another.
constexpr ColorRGBA operator*(const ColorRGBA& x, const ColorRGBA& y) {
  return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
}
constexpr ColorRGBA operator*(const ColorRGBA& c, float s) { return {c.r * s, c.g * s, c.b * s, c.a * s}; }
constexpr ColorRGBA operator*(float s, const ColorRGBA& c) { return c * s; }
constexpr ColorRGBA operator/(const ColorRGBA& c, float s) { return {c.r / s, c.g / s, c.b / s, c.a / s}; }

}  // namespace hd
