/*
 * Bounds carries the sprite's pivoted rectangle through the object's transform into a world box;
 * Draw passes the sprite and its placement to the context.
 */
#include "platform/render/SpriteRenderer.h"

#include "platform/render/DrawContext.h"
#include "platform/scene/GameObject.h"

#include <algorithm>
#include <cmath>

namespace sl {

Rect SpriteRenderer::Bounds() const {
    const Transform& t = transform();
    if (m_sprite.IsEmpty()) return Renderer::Bounds();
    const Vec2 size = m_sprite.Size();
    const Vec2 pivot = m_sprite.Pivot();
    // The pivot is the local origin: size 2 by 4 with pivot (0.5, 0) spans (-1, 0) to (1, 4).
    const Vec2 lo{-pivot.x * size.x, -pivot.y * size.y};
    const Vec2 hi{lo.x + size.x, lo.y + size.y};
    float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    // Once turned, any corner can be the extreme one, so all four are transformed.
    for (const Vec2 corner : {lo, Vec2{hi.x, lo.y}, hi, Vec2{lo.x, hi.y}}) {
        const Vec3 w = t.TransformPoint(Vec3(corner));
        minX = std::min(minX, w.x);
        maxX = std::max(maxX, w.x);
        minY = std::min(minY, w.y);
        maxY = std::max(maxY, w.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

void SpriteRenderer::Draw(DrawContext& context) const {
    const Transform& t = transform();
    const Vec3 scale = t.LossyScale();
    SpritePlacement at;
    at.position = t.Position().XY();
    at.rotation = t.Rotation();
    // A flip negates the scale, so it cancels one already negative.
    at.scale = {m_flipX ? -scale.x : scale.x, m_flipY ? -scale.y : scale.y};
    at.color = m_color;
    context.DrawSprite(m_sprite, at);
}

} // namespace sl
