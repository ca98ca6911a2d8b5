/*
 * Converts counter amounts to text and back, and adds them without wrapping round.
 */
#include "rewards/CounterText.h"

#include <charconv>
#include <limits>

namespace hd {

std::string FormatAmount(int32_t amount) { return std::to_string(amount); }

bool ParseAmount(std::string_view text, int32_t& out) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    // from_chars accepts a minus but no plus, so the plus is removed by hand; this test keeps
    // "+-5" from passing as -5.
    if (text.empty() || text.front() == '-') return false;
  }
  if (text.empty()) return false;
  int32_t value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // Text left over, as in "12a", fails just as overflow does.
  if (ec != std::errc() || ptr != end) return false;
  out = value;
  return true;
}

int32_t SaturatingAdd(int32_t a, int64_t b) {
  // Summed in 64 bits first: 2147483600 + 100 gives 2147483700, which is then held at 2147483647.
  const int64_t sum = static_cast<int64_t>(a) + b;
  if (sum > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (sum < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(sum);
}

}  // namespace hd
