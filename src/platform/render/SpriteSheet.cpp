#include "platform/render/SpriteSheet.h"

namespace sl {

SpriteSheet::~SpriteSheet() {
    SDL_FreeSurface(m_surface);
}

SDL_Texture* SpriteSheet::TextureFor(SDL_Renderer* renderer, uint64_t canvasSerial) {
    // A texture made by a canvas that is gone was freed with its renderer; only the serial
    // tells the two apart, so it is never touched again.
    if (m_texture && m_textureCanvas == canvasSerial) return m_texture;
    m_texture = SDL_CreateTextureFromSurface(renderer, m_surface);
    m_textureCanvas = canvasSerial;
    if (m_texture) SDL_SetTextureBlendMode(m_texture, SDL_BLENDMODE_BLEND);
    return m_texture;
}

} // namespace sl
