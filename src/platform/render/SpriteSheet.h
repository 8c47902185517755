#pragma once
// Private to the drawing layer: the decoded pixels of one PNG and its texture on the canvas
// that drew it last (a texture belongs to one SDL renderer).

#include "platform/render/Sprite.h"

#include <SDL.h>

#include <cstdint>

namespace sl {

class SpriteSheet {
public:
    /// Takes an ARGB8888 surface.
    explicit SpriteSheet(SDL_Surface* surface) : m_surface(surface) {}
    ~SpriteSheet();
    SpriteSheet(const SpriteSheet&) = delete;
    SpriteSheet& operator=(const SpriteSheet&) = delete;

    SDL_Surface* Surface() const { return m_surface; }
    int Width() const { return m_surface->w; }
    int Height() const { return m_surface->h; }
    /// What the pixels of `rect` (inside the sheet) are.
    PixelCover Cover(const SDL_Rect& rect) const;
    /// The texture for `renderer`, made on first use by the canvas numbered `canvasSerial`.
    SDL_Texture* TextureFor(SDL_Renderer* renderer, uint64_t canvasSerial);

private:
    SDL_Surface* m_surface;
    SDL_Texture* m_texture = nullptr;
    uint64_t m_textureCanvas = 0;
};

/// The rectangle of its sheet that a frame draws, in whole pixels.
SDL_Rect SourceRect(const SpriteFrame& frame);

} // namespace sl
