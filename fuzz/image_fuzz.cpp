// The sprite sheets' image reader on arbitrary files named .png: a file it refuses must come
// back with its one error line, and an image it takes must be within the size limits. Most
// mutations would break a chunk's checksum and stop both readers at it, so most of them get
// their chunks' checksums made right again, and the decoding past them is reached.
#include "platform/render/ImageFile.h"

#include "FuzzFile.h"

#include <cstdlib>

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

namespace {

constexpr size_t kSignatureBytes = 8;

uint32_t Crc32(const uint8_t* data, size_t size) {
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

uint32_t BigEndian32(const uint8_t* p) {
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
}

// Writes the right checksum after each whole chunk (a chunk's type and data).
void MendChecksums(uint8_t* data, size_t size) {
    size_t at = kSignatureBytes;
    while (size >= at + 12) {
        const uint32_t length = BigEndian32(data + at);
        if (length > size - at - 12) return;
        const uint32_t crc = Crc32(data + at + 4, size_t{length} + 4);
        uint8_t* out = data + at + 8 + length;
        for (int i = 0; i < 4; ++i)
            out[i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
        at += size_t{length} + 12;
    }
}

} // namespace

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize,
                                          unsigned int seed) {
    size = LLVMFuzzerMutate(data, size, maxSize);
    if (seed % 8 != 0) MendChecksums(data, size); // one in eight keeps what the mutation made
    return size;
}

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
