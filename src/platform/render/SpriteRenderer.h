#pragma once
// Draws one sprite at its object's placement, tinted by a colour; negative scale (or a flip
// flag) mirrors it.

#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"

namespace sl {

class SpriteRenderer : public Renderer {
    SL_COMPONENT(SpriteRenderer, Renderer)
public:
    static void Describe(TypeBuilder<SpriteRenderer>& b) {
        b.Field("sprite", &SpriteRenderer::m_sprite)
            .Field("color", &SpriteRenderer::m_color)
            .Field("flipX", &SpriteRenderer::m_flipX)
            .Field("flipY", &SpriteRenderer::m_flipY);
    }

    const Sprite& GetSprite() const { return m_sprite; }
    void SetSprite(Sprite sprite) { m_sprite = std::move(sprite); }
    Color GetColor() const { return m_color; }
    void SetColor(Color color) { m_color = color; }
    bool FlipX() const { return m_flipX; }
    void SetFlipX(bool flip) { m_flipX = flip; }
    bool FlipY() const { return m_flipY; }
    void SetFlipY(bool flip) { m_flipY = flip; }

    /// The world-space box around the drawn (scaled, turned) sprite.
    Rect Bounds() const override;
    void Draw(DrawContext& context) const override;

private:
    Sprite m_sprite;
    Color m_color;
    bool m_flipX = false;
    bool m_flipY = false;
};

} // namespace sl
