#include "platform/render/ImageFile.h"

#include "platform/data/TextFile.h"

#include <SDL_image.h>

#include <cctype>
#include <cstring>
#include <filesystem>

#ifdef SL_HAVE_LIBPNG
#include "platform/render/PngStraight.h"

#include <png.h>
#endif

namespace sl {
namespace {

std::string SizeFault(long width, long height) {
    return "is " + std::to_string(width) + " by " + std::to_string(height) +
           " pixels; an image may have at most " + std::to_string(kMaxImageSide) + " a side and " +
           std::to_string(kMaxImagePixels) + " in all";
}

bool SizeAllowed(long width, long height) {
    return width <= kMaxImageSide && height <= kMaxImageSide && width * height <= kMaxImagePixels;
}

bool HasPngSignature(const std::string& bytes) {
    static const char kSignature[] = "\x89PNG\r\n\x1a\n";
    return bytes.size() >= 8 && std::memcmp(bytes.data(), kSignature, 8) == 0;
}

// The file name's extension in lower case, without its dot: the format SDL_image is told to
// expect (it cannot tell some, TGA among them, by their first bytes).
std::string Extension(const std::string& path) {
    std::string extension = std::filesystem::path(path).extension().string();
    for (char& c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension.empty() ? extension : extension.substr(1);
}

#ifdef SL_HAVE_LIBPNG
// libpng's simplified reader keeps its warnings and its error in the image's message rather
// than printing them, as its default handlers (which SDL_image uses) do. It checks the header
// and decodes straight into the surface in the surface's byte order: no conversion afterwards.
// The usual kind of sheet takes the quicker way of PngStraight.h instead.
SDL_Surface* DecodePng(const std::string& path, const std::string& bytes, std::string& error) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        error = "cannot decode " + path + ": " + image.message;
        return nullptr;
    }
    if (!SizeAllowed(image.width, image.height)) {
        png_image_free(&image);
        error = path + ": " + SizeFault(image.width, image.height);
        return nullptr;
    }
    if (SDL_Surface* straight = DecodePngStraight(bytes)) {
        png_image_free(&image);
        return straight;
    }
    // 16-bit channels are sRGB like 8-bit ones, as SDL_image took them (libpng would take them
    // as linear light and brighten the picture).
    image.flags |= PNG_IMAGE_FLAG_16BIT_sRGB;
    image.format = SDL_BYTEORDER == SDL_LIL_ENDIAN ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(image.width),
                                                          static_cast<int>(image.height), 32,
                                                          SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        png_image_free(&image);
        error = "cannot decode " + path + ": " + SDL_GetError();
        return nullptr;
    }
    if (!png_image_finish_read(&image, nullptr, surface->pixels, surface->pitch, nullptr)) {
        error = "cannot decode " + path + ": " + image.message;
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return surface;
}
#endif

// Formats other than PNG, and every format where the build has no libpng of its own (the
// browser's SDL_image decodes quietly).
SDL_Surface* DecodeOther(const std::string& path, const std::string& bytes, std::string& error) {
    SDL_Surface* raw =
        IMG_LoadTyped_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1,
                         Extension(path).c_str());
    if (!raw) {
        error = "cannot decode " + path + ": " + IMG_GetError();
        return nullptr;
    }
    if (!SizeAllowed(raw->w, raw->h)) {
        error = path + ": " + SizeFault(raw->w, raw->h);
        SDL_FreeSurface(raw);
        return nullptr;
    }
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    if (!argb) error = "cannot convert " + path + ": " + SDL_GetError();
    return argb;
}

} // namespace

SDL_Surface* LoadImageFile(const std::string& path, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        error = "file not found: " + path;
        return nullptr;
    }
    if (!std::filesystem::is_regular_file(path, ec)) {
        error = path + ": not a file";
        return nullptr;
    }
    std::string bytes, why;
    if (!ReadTextFile(path, kMaxImageFileBytes, bytes, why)) {
        error = path + ": " + why;
        return nullptr;
    }
    const bool png = HasPngSignature(bytes);
    if (!png && Extension(path) == "png") {
        error = "cannot decode " + path + ": not a PNG file";
        return nullptr;
    }
#ifdef SL_HAVE_LIBPNG
    if (png) return DecodePng(path, bytes, error);
#endif
    return DecodeOther(path, bytes, error);
}

} // namespace sl
