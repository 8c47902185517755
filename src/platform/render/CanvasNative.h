#pragma once
// Private to the drawing layer: what a canvas is made of in SDL.

#include "platform/render/Canvas.h"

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
};

} // namespace sl
