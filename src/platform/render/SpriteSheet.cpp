#include "platform/render/SpriteSheet.h"

#include <cmath>

namespace sl {

PixelCover SpriteSheet::Cover(const SDL_Rect& rect) const {
    constexpr uint32_t kAlpha = 0xFF000000u;
    const SDL_Rect all{0, 0, m_surface->w, m_surface->h};
    SDL_Rect r;
    if (!SDL_IntersectRect(&rect, &all, &r)) return {};
    auto row = [this](int y) {
        return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(m_surface->pixels) +
                                                 static_cast<ptrdiff_t>(y) * m_surface->pitch);
    };
    const uint32_t first = row(r.y)[r.x];
    // Every pixel's bits and'ed (opaque when the alpha stays full) and each one's difference
    // from the first or'ed (one colour when none): a loop without branches, vectorised.
    uint32_t bits = ~0u, differ = 0;
    for (int y = r.y; y < r.y + r.h; ++y) {
        const uint32_t* p = row(y) + r.x;
        for (int x = 0; x < r.w; ++x) {
            bits &= p[x];
            differ |= p[x] ^ first;
        }
    }
    const bool opaque = (bits & kAlpha) == kAlpha;
    PixelCover cover{opaque, std::nullopt};
    if (opaque && differ == 0) cover.solid = first;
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
