// The sprite sheets' image reader on arbitrary files named .png: a file it refuses must come
// back with its one error line, and an image it takes must be within the size limits.
#include "platform/render/ImageFile.h"

#include "FuzzFile.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string file = sl::fuzz::WriteInput("sheet.png", data, size);
    std::string error;
    SDL_Surface* surface = sl::LoadImageFile(file, error);
    if (!surface) {
        if (error.empty()) std::abort();
        return 0;
    }
    const bool inside = surface->w > 0 && surface->h > 0 && surface->w <= sl::kMaxImageSide &&
                        surface->h <= sl::kMaxImageSide &&
                        long{surface->w} * surface->h <= sl::kMaxImagePixels &&
                        surface->format->format == SDL_PIXELFORMAT_ARGB8888;
    SDL_FreeSurface(surface);
    if (!inside) std::abort();
    return 0;
}
