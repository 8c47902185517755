#include "platform/render/SpriteSheet.h"

#include <cmath>

namespace sl {

PixelCover SpriteSheet::Cover(const SDL_Rect& rect) const {
    constexpr uint32_t kAlpha = 0xFF000000u;
    const SDL_Rect all{0, 0, m_surface->w, m_surface->h};
    SDL_Rect r;
    if (!SDL_IntersectRect(&rect, &all, &r)) return {};
    auto pixel = [this](int x, int y) {
        const auto* row = static_cast<const uint8_t*>(m_surface->pixels) +
                          static_cast<ptrdiff_t>(y) * m_surface->pitch;
        return reinterpret_cast<const uint32_t*>(row)[x];
    };
    const uint32_t first = pixel(r.x, r.y);
    bool opaque = true, uniform = true;
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x) {
            const uint32_t p = pixel(x, y);
            opaque = opaque && (p & kAlpha) == kAlpha;
            uniform = uniform && p == first;
        }
    PixelCover cover{opaque, std::nullopt};
    if (opaque && uniform) cover.solid = first;
    return cover;
}

SpriteSheet::~SpriteSheet() {
    SDL_FreeSurface(m_surface);
}

SDL_Texture* SpriteSheet::TextureFor(SDL_Renderer* renderer, uint64_t canvasSerial) {
    // A texture made by a canvas that is gone was freed with its renderer; only the serial
    // tells the two apart, so it is never touched again.
    if (m_texture && m_textureCanvas == canvasSerial) return m_texture;
    m_texture = SDL_CreateTextureFromSurface(renderer, m_surface);
    m_textureCanvas = canvasSerial;
    return m_texture;
}

SDL_Rect SourceRect(const SpriteFrame& frame) {
    auto whole = [](float v) { return static_cast<int>(std::lround(v)); };
    const Rect& r = frame.pixels;
    return {whole(r.x), whole(r.y), whole(r.width), whole(r.height)};
}

} // namespace sl
