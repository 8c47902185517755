/*
 * Converts colours to hexadecimal text and back, one digit at a time through a shared digit table.
 * Writing clamps each channel, whereas reading neither checks nor clamps.
 */
#include "core/ColorX.h"

#include "core/Utils.h"

#include <algorithm>

namespace sl {
namespace {

int Channel(float value) {
    const float scaled = value * 255.0f;
    if (!(scaled > 0.0f)) return 0; // also NaN
    return std::min(Utils::RoundToEvenInt(scaled), 255);
}

int DigitAt(std::string_view hex, size_t index) {
    return index < hex.size() ? ColorX::HexToInt(hex[index]) : -1;
}

// A bad digit enters the sum as -1: "1g" gives 15/255, and a wholly missing pair gives -17/255,
// below the normal range.
float PairAt(std::string_view hex, size_t index) {
    return static_cast<float>(16 * DigitAt(hex, index) + DigitAt(hex, index + 1)) / 255.0f;
}

} // namespace

std::string ColorX::GetHex(int num) {
    if (num < 0 || num >= static_cast<int>(ALPHA_STRING.size())) return {};
    return std::string(1, ALPHA_STRING[static_cast<size_t>(num)]);
}

int ColorX::HexToInt(char hexChar) {
    if (hexChar >= '0' && hexChar <= '9') return hexChar - '0';
    if (hexChar >= 'a' && hexChar <= 'f') return hexChar - 'a' + 10;
    return -1;
}

std::string ColorX::RGBToHex(const Color& color) {
    std::string out;
    out.reserve(6);
    for (const float channel : {color.r, color.g, color.b}) {
        // A channel of 0.5 scales to 127.5, rounds to 128 and is written as "80".
        const int v = Channel(channel);
        out += GetHex(v / 16);
        out += GetHex(v % 16);
    }
    return out;
}

Color ColorX::HexToRGB(std::string_view hex) {
    return {PairAt(hex, 0), PairAt(hex, 2), PairAt(hex, 4), 1.0f};
}

} // namespace sl
