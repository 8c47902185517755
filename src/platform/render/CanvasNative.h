#pragma once
// Private to the drawing layer: what a canvas is made of in SDL.

#include "platform/render/Canvas.h"
#include "platform/render/TurnedBlit.h"

#include <SDL.h>

namespace sl {

struct Canvas::Native {
    SDL_Renderer* renderer = nullptr;
    SDL_Surface* surface = nullptr; // headless: the pixels drawn into
    SDL_Texture* target = nullptr;  // windowed: the render target
    bool ownsRenderer = true;
    ~Native();
    /// Points the renderer at the canvas (a window also draws its letterbox elsewhere).
    void Bind() const;
    /// Blends `src` of `sheet` unscaled at `at` with a tint other than opaque white, written
    /// straight into a software canvas's pixels after what SDL still holds queued; false (and
    /// nothing drawn) where that cannot be done: a window's canvas, or another pixel format.
    bool BlitModulated(const SDL_Surface& sheet, SDL_Rect src, SDL_Point at, SDL_Color tint) const;
    /// Draws a turned or mirrored copy of `sheet` straight into a software canvas's pixels in
    /// the same way; false (and nothing drawn) where that cannot be done (see TurnedBlit).
    bool BlitTurned(const SDL_Surface& sheet, const TurnedCopy& copy) const;
};

} // namespace sl
