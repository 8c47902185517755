// The strtod fallback (used where the standard library has no floating-point from_chars, as on
// the web) must accept and refuse exactly what from_chars does.
#include "platform/data/ParseNumber.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace sl {
namespace {

template <class T>
void ExpectSameAsFromChars(const std::string& text) {
    T v{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    const bool accepted = ec == std::errc() && end == text.data() + text.size();
    const std::optional<T> fallback = ParseDecimal<T>(text);
    ASSERT_EQ(fallback.has_value(), accepted) << "'" << text << "'";
    if (!accepted) return;
    if (std::isnan(v))
        EXPECT_TRUE(std::isnan(*fallback)) << "'" << text << "'";
    else
        EXPECT_EQ(*fallback, v) << "'" << text << "'";
}

TEST(ParseNumber, TheFallbackReadsWhatFromCharsReads) {
    for (const char* text :
         {"1",   "-1",   "0.5", "-0.25", "1e3",  "2.5E-2", ".5",     "5.",  "0",  "-0",
          "inf", "-inf", "nan", "0.1",   "1e39", "1e400",  "1e-400", "",    "-",  "+1",
          " 1",  "1 ",   "1x",  "0x10",  "1e",   "e5",     "1.2.3",  "--1", "1,5"}) {
        ExpectSameAsFromChars<float>(text);
        ExpectSameAsFromChars<double>(text);
    }
}

} // namespace
} // namespace sl
