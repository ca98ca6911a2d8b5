#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace hd {

// The text of a currency counter: plain decimal digits, a leading "-" when
// negative, no grouping.
std::string FormatAmount(int32_t amount);

// Reads a counter's text back. False (and out untouched) for anything but an
// optionally signed run of digits that fits 32 bits; blanks around it are allowed.
bool ParseAmount(std::string_view text, int32_t& out);

// a + b, held at the ends of the 32-bit range instead of wrapping round.
int32_t SaturatingAdd(int32_t a, int64_t b);

}  // namespace hd
