#pragma once
// Colours to and from six lower-case hexadecimal digits ("rrggbb", no alpha, no prefix).

#include "platform/math/Vec.h"

#include <string>
#include <string_view>

namespace sl {

class ColorX {
public:
    static constexpr std::string_view ALPHA_STRING = "0123456789abcdef";

    ColorX() = delete;

    /// The digit for 0..15; an empty string for any other number.
    static std::string GetHex(int num);
    /// '0'..'9' and 'a'..'f' give 0..15; every other character (upper case too) gives -1.
    static int HexToInt(char hexChar);
    /// Each channel scaled to 0..255, rounded once (halves to even) and clamped; alpha is
    /// not written.
    static std::string RGBToHex(const Color& color);
    /// Reads the first six characters as r, g, b pairs; alpha is 1. A character that is not
    /// a digit reads as -1, and so does a missing one in a text shorter than six.
    static Color HexToRGB(std::string_view hex);
};

} // namespace sl
