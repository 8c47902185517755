#include "platform/render/ImageFile.h"

#include "platform/data/TextFile.h"

#include <SDL_image.h>

#include <cctype>
#include <cstdint>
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
// The type of the first chunk whose declared length runs past the end of the file, or nothing.
// libpng takes memory for a chunk's whole declared length before reading it: a file of a few
// bytes declaring a text chunk of 2 GB cost that much.
std::string ChunkPastEnd(const std::string& bytes) {
    const auto* file = reinterpret_cast<const unsigned char*>(bytes.data());
    size_t at = 8; // after the signature
    while (bytes.size() - at >= 8) {
        const uint32_t length = uint32_t{file[at]} << 24 | uint32_t{file[at + 1]} << 16 |
                                uint32_t{file[at + 2]} << 8 | file[at + 3];
        const std::string type = bytes.substr(at + 4, 4);
        if (bytes.size() - at < 12 || length > bytes.size() - at - 12) return type;
        if (type == "IEND") break;
        at += size_t{length} + 12;
    }
    return {};
}

SDL_Surface* DecodePng(const std::string& path, const std::string& bytes, std::string& error) {
    if (const std::string chunk = ChunkPastEnd(bytes); !chunk.empty()) {
        error =
            "cannot decode " + path + ": its chunk '" + chunk + "' runs past the end of the file";
        return nullptr;
    }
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
