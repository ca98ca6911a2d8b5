/*
 * Parses a float with the result conventions of std::from_chars, through the library's own version
 * where it exists and through strtof elsewhere.
 */
#include "core/FloatChars.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <string>

namespace hd {

std::from_chars_result FloatFromChars(const char* first, const char* last, float& value) {
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
  return std::from_chars(first, last, value);
#else
  return FloatFromCharsByStrtof(first, last, value);
#endif
}

std::from_chars_result FloatFromCharsByStrtof(const char* first, const char* last, float& value) {
  // strtof also takes what from_chars does not: leading blanks, '+', hex.
  const bool refused = first == last || std::isspace(static_cast<unsigned char>(*first)) || *first == '+';
  // strtof needs a terminating zero, which the caller's range may lack.
  const std::string text(first, last);
  if (refused) return {first, std::errc::invalid_argument};
  char* end = nullptr;
  errno = 0;
  const float v = std::strtof(text.c_str(), &end);
  // Carries the offset in the copy back to the caller's range.
  const char* stop = first + (end - text.c_str());
  // Hex: from_chars reads the "0" and stops at the 'x'.
  if (const size_t x = text.find_first_of("xX"); x != std::string::npos && first + x < stop) {
    // For "0x1F" the value is 0 and the result points at the 'x'.
    value = 0;
    return {first + x, std::errc()};
  }
  if (stop == first) return {first, std::errc::invalid_argument};
  // The value stays untouched, though the pointer is past the number.
  if (errno == ERANGE) return {stop, std::errc::result_out_of_range};
  value = v;
  return {stop, std::errc()};
}

}  // namespace hd
