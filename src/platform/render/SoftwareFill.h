#pragma once
// Private to the drawing layer: a blended fill written straight into the pixels of a software
// canvas. SDL's own blended fill goes pixel by pixel through its general formula and costs
// about 1 ms for the whole 640 x 360 canvas, which a full-screen fade pays every frame; this
// one works on whole rows of bytes and gives the same pixels to the bit.

#include <SDL.h>

namespace sl {

/// Blends `color` over `rect` of an ARGB8888 surface as SDL's software renderer fills it: a
/// rectangle at least one pixel wide and high, clipped to the surface's clip rectangle, each
/// channel (alpha too) becoming `color * a / 255 + channel * (255 - a) / 255`, each product
/// divided down and truncated.
void BlendFill(SDL_Surface& surface, SDL_Rect rect, SDL_Color color);

/// Blends `src` of the ARGB8888 surface `from`, unscaled, with its top-left at `at` of the
/// ARGB8888 surface `to`, as SDL's software renderer copies a texture whose colour or alpha is
/// modulated by `tint`: each source channel times the tint's over 255, the colour then times
/// the source's alpha over 255, and each destination channel (alpha too) becoming
/// `source + channel * (255 - alpha) / 255`, every product truncated. Clipped to `to`'s clip
/// rectangle. Only for a tint that is not opaque white: SDL blends that case another way.
void ModulatedBlit(const SDL_Surface& from, SDL_Rect src, SDL_Surface& to, SDL_Point at,
                   SDL_Color tint);

/// Whether SDL blends a texture copy with `tint` through its modulated formula.
inline bool IsModulated(SDL_Color tint) {
    return tint.r != 255 || tint.g != 255 || tint.b != 255 || tint.a != 255;
}

} // namespace sl
