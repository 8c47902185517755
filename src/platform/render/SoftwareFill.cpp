#include "platform/render/SoftwareFill.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace sl {
namespace {

// x / 255 truncated, exact for every x up to 255 * 255.
constexpr uint16_t Div255(uint32_t x) {
    x += 1;
    return static_cast<uint16_t>((x + (x >> 8)) >> 8);
}

Uint8 Premultiplied(Uint8 channel, Uint8 alpha) {
    return static_cast<Uint8>(Div255(channel * alpha));
}

constexpr int kChunk = 16; // bytes: four pixels, so the channel pattern repeats in a chunk

// Blends one row of `bytes` bytes; `add` holds what the colour adds to each byte of a chunk.
void BlendRow(uint8_t* row, int bytes, uint16_t keep, const uint8_t (&add)[kChunk]) {
    int i = 0;
    for (; i + kChunk <= bytes; i += kChunk)
        for (int k = 0; k < kChunk; ++k) // a fixed-length loop that the compiler vectorises
            row[i + k] = static_cast<uint8_t>(Div255(keep * row[i + k]) + add[k]);
    for (; i < bytes; ++i)
        row[i] = static_cast<uint8_t>(Div255(keep * row[i]) + add[i % kChunk]);
}

// Four pixels as sixteen bytes, each half widened to one 16-bit lane a byte, so that the
// channels of four pixels are blended side by side (GCC's and Clang's vector types: SSE2 here,
// SIMD128 on the web).
static_assert(std::endian::native == std::endian::little, "pixels are read as bytes");
using Bytes16 = uint8_t __attribute__((vector_size(16)));
using Lanes8 = uint16_t __attribute__((vector_size(16)));

inline Lanes8 Div255(Lanes8 x) {
    x += 1;
    return (x + (x >> 8)) >> 8;
}

// The first (or last) two pixels' bytes, each in a lane of its own, and back: SSE2's unpack and
// pack where there is SSE2 (a compiler's own byte shuffles are slower there), else shuffles.
#if defined(__SSE2__)
inline Lanes8 Low(Bytes16 b) {
    return reinterpret_cast<Lanes8>(_mm_unpacklo_epi8(reinterpret_cast<__m128i>(b), __m128i{}));
}
inline Lanes8 High(Bytes16 b) {
    return reinterpret_cast<Lanes8>(_mm_unpackhi_epi8(reinterpret_cast<__m128i>(b), __m128i{}));
}
inline Bytes16 Narrow(Lanes8 low, Lanes8 high) {
    return reinterpret_cast<Bytes16>(
        _mm_packus_epi16(reinterpret_cast<__m128i>(low), reinterpret_cast<__m128i>(high)));
}
#else
inline Lanes8 Low(Bytes16 b) {
    const Bytes16 zero{};
    return reinterpret_cast<Lanes8>(
        __builtin_shufflevector(b, zero, 0, 16, 1, 16, 2, 16, 3, 16, 4, 16, 5, 16, 6, 16, 7, 16));
}
inline Lanes8 High(Bytes16 b) {
    const Bytes16 zero{};
    return reinterpret_cast<Lanes8>(__builtin_shufflevector(b, zero, 8, 16, 9, 16, 10, 16, 11, 16,
                                                            12, 16, 13, 16, 14, 16, 15, 16));
}
inline Bytes16 Narrow(Lanes8 low, Lanes8 high) {
    return __builtin_shufflevector(reinterpret_cast<Bytes16>(low), reinterpret_cast<Bytes16>(high),
                                   0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30);
}
#endif

// Two pixels blended: source and destination, the tint's bytes as lanes and 255 in the alpha
// lanes, so that those keep the modulated alpha (times 255 over 255) instead of its square.
inline Lanes8 ModulatePair(Lanes8 s, Lanes8 d, Lanes8 mod, Lanes8 alphaLanes) {
    const Lanes8 m = Div255(s * mod);
    const Lanes8 a = __builtin_shufflevector(m, m, 3, 3, 3, 3, 7, 7, 7, 7);
    return Div255(m * (a | alphaLanes)) + Div255(d * (255 - a));
}

// One pixel as the scalar formula blends it, for the pixels past the last whole chunk.
uint32_t ModulatePixel(uint32_t s, uint32_t d, SDL_Color tint) {
    const uint32_t a = Div255((s >> 24) * tint.a), keep = 255 - a;
    auto channel = [&](int shift, uint32_t mod) {
        const uint32_t c = Div255(Div255(((s >> shift) & 0xFFu) * mod) * a);
        return (c + Div255(((d >> shift) & 0xFFu) * keep)) << shift;
    };
    return ((a + Div255((d >> 24) * keep)) << 24) | channel(16, tint.r) | channel(8, tint.g) |
           channel(0, tint.b);
}

// Blends one row of `pixels` pixels, `tint` being the modulation's bytes. In memory a pixel is
// blue, green, red, alpha; the alpha lanes keep the modulated alpha instead of its square.
void ModulateRow(const uint32_t* src, uint32_t* dst, int pixels, SDL_Color tint) {
    const Lanes8 mod = {tint.b, tint.g, tint.r, tint.a, tint.b, tint.g, tint.r, tint.a};
    const Lanes8 alphaLanes = {0, 0, 0, 255, 0, 0, 0, 255};
    int i = 0;
    for (; i + 4 <= pixels; i += 4) {
        Bytes16 sb, db;
        std::memcpy(&sb, src + i, 16);
        std::memcpy(&db, dst + i, 16);
        const Bytes16 out = Narrow(ModulatePair(Low(sb), Low(db), mod, alphaLanes),
                                   ModulatePair(High(sb), High(db), mod, alphaLanes));
        std::memcpy(dst + i, &out, 16);
    }
    for (; i < pixels; ++i)
        dst[i] = ModulatePixel(src[i], dst[i], tint);
}

} // namespace

void ModulatedBlit(const SDL_Surface& from, SDL_Rect src, SDL_Surface& to, SDL_Point at,
                   SDL_Color tint) {
    const SDL_Rect placed{at.x, at.y, src.w, src.h};
    SDL_Rect clipped;
    if (!SDL_IntersectRect(&placed, &to.clip_rect, &clipped)) return;
    const int sx = src.x + clipped.x - at.x, sy = src.y + clipped.y - at.y;
    if (SDL_MUSTLOCK(&to)) SDL_LockSurface(&to);
    for (int y = 0; y < clipped.h; ++y)
        ModulateRow(reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(from.pixels) +
                                                      static_cast<ptrdiff_t>(sy + y) * from.pitch) +
                        sx,
                    reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(to.pixels) +
                                                static_cast<ptrdiff_t>(clipped.y + y) * to.pitch) +
                        clipped.x,
                    clipped.w, tint);
    if (SDL_MUSTLOCK(&to)) SDL_UnlockSurface(&to);
}

void BlendFill(SDL_Surface& surface, SDL_Rect rect, SDL_Color c) {
    rect.w = std::max(rect.w, 1);
    rect.h = std::max(rect.h, 1);
    SDL_Rect clipped;
    if (!SDL_IntersectRect(&rect, &surface.clip_rect, &clipped)) return;
    // The colour premultiplied by its alpha, laid out as the surface's pixels.
    const uint32_t pixel = SDL_MapRGBA(surface.format, Premultiplied(c.r, c.a),
                                       Premultiplied(c.g, c.a), Premultiplied(c.b, c.a), c.a);
    uint8_t add[kChunk];
    for (int k = 0; k < kChunk; k += 4)
        std::memcpy(add + k, &pixel, 4);
    const auto keep = static_cast<uint16_t>(255 - c.a);
    if (SDL_MUSTLOCK(&surface)) SDL_LockSurface(&surface);
    for (int y = clipped.y; y < clipped.y + clipped.h; ++y)
        BlendRow(static_cast<uint8_t*>(surface.pixels) + static_cast<ptrdiff_t>(y) * surface.pitch +
                     static_cast<ptrdiff_t>(clipped.x) * 4,
                 clipped.w * 4, keep, add);
    if (SDL_MUSTLOCK(&surface)) SDL_UnlockSurface(&surface);
}

} // namespace sl
