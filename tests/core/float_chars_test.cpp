// The browser build reads floats with strtof (its libc++ has no float
// from_chars): it must take and refuse exactly what from_chars does.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/FloatChars.h"

namespace hd {
namespace {

TEST(FloatChars, StrtofReadsExactlyWhatFromCharsReads) {
  for (const std::string text : {"1.5", "-2", "3e2", "1e-3", ".5", "5.", "0", "-0", "12.25abc", "1e", "1e+", "+1",
                                 " 1", "", "-", "abc", "0x10", "inf", "-INF", "nan", "1e40", "-1e40"}) {
    SCOPED_TRACE("'" + text + "'");
    float expected = 42, got = 42;
    const auto want = std::from_chars(text.data(), text.data() + text.size(), expected);
    const auto have = FloatFromCharsByStrtof(text.data(), text.data() + text.size(), got);
    EXPECT_EQ(have.ec, want.ec);
    EXPECT_EQ(have.ptr - text.data(), want.ptr - text.data());
    if (std::isnan(expected))
      EXPECT_TRUE(std::isnan(got));
    else
      EXPECT_EQ(got, expected);
  }
}

}  // namespace
}  // namespace hd
