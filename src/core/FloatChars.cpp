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
  // strtof also takes what from_chars does not: leading blanks, '+', hex.
  const bool refused = first == last || std::isspace(static_cast<unsigned char>(*first)) || *first == '+';
  const std::string text(first, last);
  if (refused || text.find_first_of("xX") != std::string::npos) return {first, std::errc::invalid_argument};
  char* end = nullptr;
  errno = 0;
  const float v = std::strtof(text.c_str(), &end);
  const char* stop = first + (end - text.c_str());
  if (stop == first) return {first, std::errc::invalid_argument};
  if (errno == ERANGE) return {stop, std::errc::result_out_of_range};
  value = v;
  return {stop, std::errc()};
#endif
}

}  // namespace hd
