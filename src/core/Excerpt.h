#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace hd {

// Messages about outside data (files, scripts, arguments) quote the bad value,
// but only so much of it: a 10 MB line must not make a 10 MB log line. Longer
// text is cut (never inside a UTF-8 sequence) and says how long it was.
constexpr size_t kExcerptLength = 60;

inline std::string Excerpt(std::string_view text, size_t max = kExcerptLength) {
  if (text.size() <= max) return std::string(text);
  size_t cut = max;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  std::string out;
  out.reserve(cut + 32);
  out.append(text.substr(0, cut)).append("... (").append(std::to_string(text.size())).append(" bytes)");
  return out;
}

// The excerpt in double quotes: "name".
inline std::string QuotedExcerpt(std::string_view text, size_t max = kExcerptLength) {
  std::string out(1, '"');
  out.append(Excerpt(text, max)).append(1, '"');
  return out;
}

}  // namespace hd
