#pragma once
// Private to the drawing layer: a turned or mirrored sprite written straight into the pixels of
// a software canvas. SDL's software renderer makes a stretched copy of the frame, then a turned
// copy of that (both fresh surfaces), then blends the turned copy, for every draw; this walks
// the canvas pixels the turned frame covers once, row by row, finds in each row the span that
// lands inside the frame's visible part (outside it the frame is fully transparent, which
// leaves the canvas as it was), and blends the frame's pixels it maps back to, giving the same
// pixels to the bit.

#include <SDL.h>

#include <optional>

namespace sl {

/// A texture copy as `SDL_RenderCopyEx` takes it.
struct TurnedCopy {
    SDL_Rect src;    // the frame in its sheet
    SDL_Rect dst;    // where the unturned frame lands, stretched to its size
    SDL_Point pivot; // what it turns about, in dst's own pixels from its top-left corner
    double angle;    // degrees, clockwise on the canvas
    bool flipX, flipY;
    SDL_Color tint;
    bool opaque = false; // every pixel of src is fully opaque
    // The part of src (from its top-left corner) outside which every pixel is fully
    // transparent; all of src when not given.
    std::optional<SDL_Rect> visible = std::nullopt;
};

/// Draws `copy` of the ARGB8888 surface `from` into the ARGB8888 surface `to` as SDL's software
/// renderer draws it with nearest sampling and blending (clipped to `to`'s clip rectangle);
/// false, with nothing drawn, where it cannot promise SDL's pixels: a frame not inside its
/// sheet, a frame or a turned box too large for SDL's fixed point, an angle too large to be told
/// from a quarter turn, or a build whose SDL blends another way.
bool TurnedBlit(const SDL_Surface& from, const TurnedCopy& copy, SDL_Surface& to);

} // namespace sl
