#include "platform/render/SpriteSheet.h"

#include <cmath>

namespace sl {

namespace {

constexpr uint32_t kAlpha = 0xFF000000u;

// The box of a frame's rows that holds every pixel not fully transparent, grown row by row:
// a row adds only what lies outside the columns found so far, looked for from its ends.
class VisibleBox {
public:
    explicit VisibleBox(int width) : m_width(width), m_left(width) {}

    void Add(const uint32_t* row, int y) {
        if (m_top < 0) m_top = y;
        m_bottom = y + 1;
        for (int x = 0; x < m_left; ++x)
            if (row[x] & kAlpha) {
                m_left = x;
                break;
            }
        for (int x = m_width - 1; x >= m_right; --x)
            if (row[x] & kAlpha) {
                m_right = x + 1;
                break;
            }
    }

    PixelBox Box(int x, int y) const {
        if (m_top < 0) return {x, y, 0, 0};
        return {x + m_left, y + m_top, m_right - m_left, m_bottom - m_top};
    }

private:
    int m_width, m_left, m_right = 0, m_top = -1, m_bottom = 0;
};

} // namespace

PixelCover SpriteSheet::Cover(const SDL_Rect& rect) const {
    const SDL_Rect all{0, 0, m_surface->w, m_surface->h};
    SDL_Rect r;
    if (!SDL_IntersectRect(&rect, &all, &r)) return {};
    auto row = [this](int y) {
        return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(m_surface->pixels) +
                                                 static_cast<ptrdiff_t>(y) * m_surface->pitch);
    };
    const uint32_t first = row(r.y)[r.x];
    // Every pixel's bits and'ed (opaque when the alpha stays full), each one's difference from
    // the first or'ed (one colour when none) and a row's bits or'ed (some alpha when any is not
    // transparent): loops without branches, vectorised.
    uint32_t bits = ~0u, differ = 0;
    VisibleBox visible(r.w);
    for (int y = 0; y < r.h; ++y) {
        const uint32_t* p = row(r.y + y) + r.x;
        uint32_t any = 0;
        for (int x = 0; x < r.w; ++x) {
            bits &= p[x];
            differ |= p[x] ^ first;
            any |= p[x];
        }
        if (any & kAlpha) visible.Add(p, y);
    }
    const bool opaque = (bits & kAlpha) == kAlpha;
    PixelCover cover{opaque, std::nullopt, visible.Box(r.x - rect.x, r.y - rect.y)};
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
