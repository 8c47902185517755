#include "platform/render/PngStraight.h"

#include <libdeflate.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace sl {
namespace {

constexpr size_t kSignatureBytes = 8;

uint32_t BigEndian32(const unsigned char* p) {
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
}

bool ChunkIs(const unsigned char* type, const char* name) {
    return std::memcmp(type, name, 4) == 0;
}

// Chunks that leave an 8-bit image's colours as they are (libpng's reader ignores them).
bool LeavesColoursAlone(const unsigned char* type) {
    static const char* const kHarmless[] = {"tEXt", "zTXt", "iTXt", "tIME", "pHYs", "sRGB"};
    for (const char* name : kHarmless)
        if (ChunkIs(type, name)) return true;
    return false;
}

struct PngLayout {
    uint32_t width = 0, height = 0;
    int channels = 0;                      // 3 (RGB) or 4 (RGBA)
    std::vector<unsigned char> compressed; // the IDAT chunks' data, one after the other
};

// The header's fields, when they are of the usual kind.
bool ReadHeader(const unsigned char* data, uint32_t length, PngLayout& layout) {
    if (length != 13) return false;
    const unsigned char depth = data[8], colourType = data[9];
    const bool plain =
        data[10] == 0 && data[11] == 0 && data[12] == 0; // deflate, filters, no interlace
    if (depth != 8 || (colourType != 2 && colourType != 6) || !plain) return false;
    layout.width = BigEndian32(data);
    layout.height = BigEndian32(data + 4);
    layout.channels = colourType == 6 ? 4 : 3;
    return true;
}

// Walks the chunks: true when the file is IHDR, then harmless chunks and one run of IDAT, then
// IEND, each chunk whole with its CRC right.
bool ReadLayout(const std::string& bytes, PngLayout& layout) {
    const auto* file = reinterpret_cast<const unsigned char*>(bytes.data());
    size_t at = kSignatureBytes;
    bool header = false, idatEnded = false;
    while (bytes.size() - at >= 12) {
        const uint32_t length = BigEndian32(file + at);
        if (length > bytes.size() - at - 12) return false;
        const unsigned char* type = file + at + 4;
        const unsigned char* data = type + 4;
        if (libdeflate_crc32(0, type, length + size_t{4}) != BigEndian32(data + length))
            return false;
        at += size_t{length} + 12;
        const bool idat = ChunkIs(type, "IDAT");
        if (!layout.compressed.empty() && !idat) idatEnded = true;
        if (ChunkIs(type, "IHDR")) {
            if (header || !ReadHeader(data, length, layout)) return false;
            header = true;
        } else if (!header) {
            return false;
        } else if (idat) {
            if (idatEnded) return false;
            layout.compressed.insert(layout.compressed.end(), data, data + length);
        } else if (ChunkIs(type, "IEND")) {
            return !layout.compressed.empty();
        } else if (!LeavesColoursAlone(type)) {
            return false;
        }
    }
    return false;
}

unsigned char Paeth(int a, int b, int c) {
    const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
    return static_cast<unsigned char>(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

// One row's filter undone: `row` from `filtered` and `above` (the row before, unfiltered; zeros
// for the first). False for a filter type PNG does not have.
bool Unfilter(unsigned char filter, const unsigned char* filtered, const unsigned char* above,
              unsigned char* row, size_t length, size_t bpp) {
    switch (filter) {
    case 0:
        std::memcpy(row, filtered, length);
        return true;
    case 1:
        for (size_t i = 0; i < length; ++i)
            row[i] = static_cast<unsigned char>(filtered[i] + (i >= bpp ? row[i - bpp] : 0));
        return true;
    case 2:
        for (size_t i = 0; i < length; ++i)
            row[i] = static_cast<unsigned char>(filtered[i] + above[i]);
        return true;
    case 3:
        for (size_t i = 0; i < length; ++i) {
            const int left = i >= bpp ? row[i - bpp] : 0;
            row[i] = static_cast<unsigned char>(filtered[i] + ((left + above[i]) >> 1));
        }
        return true;
    case 4:
        for (size_t i = 0; i < length; ++i) {
            const bool first = i < bpp;
            row[i] =
                static_cast<unsigned char>(filtered[i] + Paeth(first ? 0 : row[i - bpp], above[i],
                                                               first ? 0 : above[i - bpp]));
        }
        return true;
    default:
        return false;
    }
}

// One unfiltered row of RGB or RGBA bytes as ARGB8888 pixels.
void StoreRow(const unsigned char* row, uint32_t width, size_t channels, unsigned char* out) {
    for (uint32_t x = 0; x < width; ++x, row += channels, out += 4) {
        const uint32_t alpha = channels == 4 ? row[3] : 0xffu;
        const uint32_t pixel =
            alpha << 24 | uint32_t{row[0]} << 16 | uint32_t{row[1]} << 8 | row[2];
        std::memcpy(out, &pixel, 4);
    }
}

struct DecompressorFree {
    void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
};

// Inflates the image data into the end of `pixels` (`size` bytes) and writes the pixels from
// its start, row by row: a row's pixels end at or before the next row's data begins, so one
// buffer holds both and no memory is touched twice for nothing.
bool Decode(const PngLayout& layout, unsigned char* pixels, size_t size) {
    const size_t channels = static_cast<size_t>(layout.channels);
    const size_t rowBytes = size_t{layout.width} * channels;
    const size_t stride = rowBytes + 1, rawBytes = stride * layout.height;
    unsigned char* raw = pixels + (size - rawBytes);
    const std::unique_ptr<libdeflate_decompressor, DecompressorFree> inflater(
        libdeflate_alloc_decompressor());
    size_t usedIn = 0, madeOut = 0;
    // The whole stream must give exactly the image's rows and end with the file's data.
    if (!inflater ||
        libdeflate_zlib_decompress_ex(inflater.get(), layout.compressed.data(),
                                      layout.compressed.size(), raw, rawBytes, &usedIn,
                                      &madeOut) != LIBDEFLATE_SUCCESS ||
        madeOut != rawBytes || usedIn != layout.compressed.size())
        return false;
    std::vector<unsigned char> rows(2 * rowBytes, 0); // this row and the one above, unfiltered
    unsigned char* row = rows.data();
    unsigned char* above = rows.data() + rowBytes;
    for (size_t y = 0; y < layout.height; ++y) {
        const unsigned char* filtered = raw + y * stride;
        if (!Unfilter(filtered[0], filtered + 1, above, row, rowBytes, channels)) return false;
        StoreRow(row, layout.width, channels, pixels + y * size_t{layout.width} * 4);
        std::swap(row, above);
    }
    return true;
}

} // namespace

SDL_Surface* DecodePngStraight(const std::string& bytes) {
    PngLayout layout;
    if (!ReadLayout(bytes, layout)) return nullptr;
    const size_t pixelBytes = size_t{layout.width} * layout.height * 4;
    const size_t rawBytes = (size_t{layout.width} * layout.channels + 1) * layout.height;
    const size_t size = std::max(pixelBytes, rawBytes);
    auto* pixels = static_cast<unsigned char*>(SDL_malloc(size));
    if (!pixels) return nullptr;
    SDL_Surface* surface = nullptr;
    if (Decode(layout, pixels, size))
        surface = SDL_CreateRGBSurfaceWithFormatFrom(
            pixels, static_cast<int>(layout.width), static_cast<int>(layout.height), 32,
            static_cast<int>(layout.width * 4), SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        SDL_free(pixels);
        return nullptr;
    }
    // The surface owns the pixels from here: SDL_FreeSurface frees what it did not borrow.
    surface->flags &= ~static_cast<Uint32>(SDL_PREALLOC);
    return surface;
}

} // namespace sl
