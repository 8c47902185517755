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

} // namespace sl
