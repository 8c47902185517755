#pragma once
// Private to the drawing layer: DejaVu Sans at the pixel sizes asked for, opened once each.

#include <SDL_ttf.h>

#include <string>

namespace sl {

class Fonts {
public:
    /// The font at `pixelSize`, or nullptr (with one logged error) when there is none.
    static TTF_Font* Get(int pixelSize);
    /// The font file in use: assets/fonts/DejaVuSans.ttf, else the system's DejaVu Sans.
    static std::string File();
};

} // namespace sl
