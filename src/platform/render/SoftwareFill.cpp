#include "platform/render/SoftwareFill.h"

#include "platform/render/PixelBlend.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace sl {
namespace {

using blend::Div255;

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

// A row of a sheet's pixels, read in turn.
struct RowOfSheet {
    const uint32_t* next;
    blend::Bytes16 Four() {
        blend::Bytes16 b;
        std::memcpy(&b, next, 16);
        next += 4;
        return b;
    }
    uint32_t One() { return *next++; }
};

} // namespace

void ModulatedBlit(const SDL_Surface& from, SDL_Rect src, SDL_Surface& to, SDL_Point at,
                   SDL_Color tint) {
    const SDL_Rect placed{at.x, at.y, src.w, src.h};
    SDL_Rect clipped;
    if (!SDL_IntersectRect(&placed, &to.clip_rect, &clipped)) return;
    const int sx = src.x + clipped.x - at.x, sy = src.y + clipped.y - at.y;
    if (SDL_MUSTLOCK(&to)) SDL_LockSurface(&to);
    const blend::Modulated modulated(tint);
    for (int y = 0; y < clipped.h; ++y) {
        RowOfSheet row{
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(from.pixels) +
                                              static_cast<ptrdiff_t>(sy + y) * from.pitch) +
            sx};
        blend::BlendSpan(
            modulated, row,
            reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(to.pixels) +
                                        static_cast<ptrdiff_t>(clipped.y + y) * to.pitch) +
                clipped.x,
            clipped.w);
    }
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
