/*
 * Measures a line through SDL_ttf at the rounded font size.
 */
#include "platform/render/TextWidth.h"

#include "platform/render/Fonts.h"

#include <cmath>

namespace sl {

float TextWidth(const std::string& line, float fontSize) {
    const int pixelSize = static_cast<int>(std::lround(fontSize));
    TTF_Font* font = Fonts::Get(pixelSize);
    int w = 0, h = 0;
    // The font is tested first, as TTF_SizeUTF8 needs one; a failed measurement also gives 0.
    if (!font || line.empty() || TTF_SizeUTF8(font, line.c_str(), &w, &h) != 0) return 0;
    return static_cast<float>(w);
}

} // namespace sl
