#pragma once
// Draws the live particles of the ParticleSystem on its object: each as its sprite scaled to
// the particle's size, or as a filled square without one, tinted by the particle's colour.

#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"

namespace sl {

class ParticleSystemRenderer : public Renderer {
    SL_COMPONENT(ParticleSystemRenderer, Renderer)
public:
    static void Describe(TypeBuilder<ParticleSystemRenderer>& b) {
        b.Field("sprite", &ParticleSystemRenderer::m_sprite);
    }
    const Sprite& GetSprite() const { return m_sprite; }
    void SetSprite(Sprite sprite) { m_sprite = std::move(sprite); }

    Rect Bounds() const override;
    void Draw(DrawContext& context) const override;

private:
    Sprite m_sprite;
};

} // namespace sl
