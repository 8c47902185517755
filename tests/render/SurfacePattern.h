#pragma once
// Surfaces for pixel-exact comparisons with SDL's own drawing: ARGB8888 patterns whose
// channels, alpha included, run through many values.

#include <SDL.h>

#include <cstdint>
#include <cstring>
#include <memory>

namespace sl::test {

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

inline uint32_t PixelOf(const SDL_Surface& s, int x, int y) {
    uint32_t p;
    std::memcpy(&p, static_cast<const uint8_t*>(s.pixels) + y * s.pitch + x * 4, 4);
    return p;
}

/// A w x h pattern; `opaque` keeps every alpha at 255.
inline SurfacePtr Pattern(int w, int h, int seed, bool opaque) {
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888),
                 SDL_FreeSurface);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t a = opaque ? 255u : (x * 29u + y * 17u + seed) & 0xFFu;
            const uint32_t p = (a << 24) | (((x * 37u + y * 11u + seed) & 0xFFu) << 16) |
                               (((x * 13u + y * 71u) & 0xFFu) << 8) | ((x * y * 7u + x) & 0xFFu);
            std::memcpy(static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4, &p, 4);
        }
    return s;
}

/// What SDL's software renderer draws over the backdrop pattern of w x h when `copy` is given
/// the renderer and `sheet` as a blended texture tinted by `tint`: the reference picture.
template <class Copy>
SurfacePtr SdlReference(SDL_Surface& sheet, int w, int h, SDL_Color tint, Copy&& copy) {
    SurfacePtr canvas = Pattern(w, h, 3, false);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(canvas.get());
    SDL_Texture* t = SDL_CreateTextureFromSurface(r, &sheet);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(t, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(t, tint.a);
    copy(r, t);
    SDL_RenderFlush(r);
    SDL_DestroyTexture(t);
    SDL_DestroyRenderer(r);
    return canvas;
}

/// How many pixels of two surfaces of the same size differ.
inline int Differing(const SDL_Surface& a, const SDL_Surface& b) {
    int n = 0;
    for (int y = 0; y < a.h; ++y)
        for (int x = 0; x < a.w; ++x)
            n += PixelOf(a, x, y) != PixelOf(b, x, y);
    return n;
}

} // namespace sl::test
