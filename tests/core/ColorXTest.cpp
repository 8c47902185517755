#include "core/ColorX.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>

using namespace sl;

namespace {

void ExpectColor(const Color& c, float r, float g, float b, const std::string& what) {
    EXPECT_FLOAT_EQ(c.r, r) << what;
    EXPECT_FLOAT_EQ(c.g, g) << what;
    EXPECT_FLOAT_EQ(c.b, b) << what;
    EXPECT_FLOAT_EQ(c.a, 1) << what;
}

TEST(ColorX, DigitsBothWays) {
    const std::pair<char, int> cases[] = {{'0', 0},  {'9', 9},  {'a', 10}, {'f', 15}, {'A', -1},
                                          {'F', -1}, {'g', -1}, {'#', -1}, {' ', -1}, {'\0', -1}};
    for (const auto& [c, v] : cases)
        EXPECT_EQ(ColorX::HexToInt(c), v) << int(c);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(ColorX::HexToInt(ColorX::GetHex(i).at(0)), i);
    EXPECT_EQ(ColorX::GetHex(16), "");
    EXPECT_EQ(ColorX::GetHex(-1), "");
}

TEST(ColorX, RGBToHexRoundsEachChannelOnce) {
    const std::pair<Color, const char*> cases[] = {
        {{1, 0, 0, 1}, "ff0000"},
        {{0, 0, 1, 0.2f}, "0000ff"},                  // alpha is not written
        {{0, 0.5f, 1, 1}, "0080ff"},                  // 127.5 rounds to the even 128
        {{15.6f / 255, 47.7f / 255, 0, 1}, "103000"}, // rounding carries into the high digit
        {{2, -1, std::nanf(""), 1}, "ff0000"},        // clamped; NaN reads as 0
        {{26.f / 255, 43.f / 255, 60.f / 255, 1}, "1a2b3c"},
    };
    for (const auto& [color, hex] : cases)
        EXPECT_EQ(ColorX::RGBToHex(color), hex) << hex;
}

TEST(ColorX, HexToRGBReadsSixDigits) {
    ExpectColor(ColorX::HexToRGB("ff8000"), 1, 128.f / 255, 0, "ff8000");
    ExpectColor(ColorX::HexToRGB("ff8000aa"), 1, 128.f / 255, 0, "extra text ignored");
    // An upper-case digit is no digit: it reads as -1, so "Ff" is 16 * -1 + 15 = -1.
    ExpectColor(ColorX::HexToRGB("Ff8000"), -1 / 255.f, 128.f / 255, 0, "Ff8000");
    // A prefix is not skipped: "#f" is -1 as above, "f8" is 248 and "00" is 0.
    ExpectColor(ColorX::HexToRGB("#ff8000"), -1 / 255.f, 248.f / 255, 0, "#ff8000");
    EXPECT_EQ(ColorX::RGBToHex(ColorX::HexToRGB("1a2b3c")), "1a2b3c");
}

TEST(ColorX, HexToRGBOfShortTextTreatsMissingDigitsAsInvalid) {
    // Two missing digits read -1 each: 16 * -1 - 1 = -17.
    const float missingPair = -17 / 255.f;
    ExpectColor(ColorX::HexToRGB("ff"), 1, missingPair, missingPair, "ff");
    // "f" and a missing digit: 16 * 15 - 1 = 239.
    ExpectColor(ColorX::HexToRGB("ff80f"), 1, 128.f / 255, 239 / 255.f, "ff80f");
    ExpectColor(ColorX::HexToRGB(""), missingPair, missingPair, missingPair, "empty");
}

} // namespace
