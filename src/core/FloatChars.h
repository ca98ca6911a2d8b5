#pragma once
#include <charconv>

namespace hd {

// std::from_chars for a float: decimal or exponent form, no leading
// whitespace or '+'. The browser build's libc++ has the integer forms only,
// so there it is FloatFromCharsByStrtof, which keeps the same rules.
std::from_chars_result FloatFromChars(const char* first, const char* last, float& value);
std::from_chars_result FloatFromCharsByStrtof(const char* first, const char* last, float& value);

}  // namespace hd
