/*
 * Draws the live particles of the ParticleSystem on the same object, as scaled sprites or, without
 * a usable sprite, as filled squares. Bounds and Draw both place particles through WorldPosition,
 * so the two agree.
 */
#include "platform/render/ParticleSystemRenderer.h"

#include "platform/render/DrawContext.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/GameObject.h"

#include <algorithm>

namespace sl {
namespace {

// Local particles are transformed at the time of the call, which makes them follow the object as
// it moves.
Vec2 WorldPosition(const ParticleSystem& s, const Particle& p) {
    return s.WorldSpace() ? p.position : s.transform().TransformPoint(Vec3(p.position)).XY();
}

} // namespace

Rect ParticleSystemRenderer::Bounds() const {
    const ParticleSystem* system = GetComponent<ParticleSystem>();
    if (!system || system->Particles().empty()) return Renderer::Bounds();
    // Inverted extremes let the first particle set all four; the empty case has already returned.
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    for (const Particle& p : system->Particles()) {
        const Vec2 w = WorldPosition(*system, p);
        const float h = p.size * 0.5f;
        minX = std::min(minX, w.x - h);
        minY = std::min(minY, w.y - h);
        maxX = std::max(maxX, w.x + h);
        maxY = std::max(maxY, w.y + h);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

void ParticleSystemRenderer::Draw(DrawContext& context) const {
    const ParticleSystem* system = GetComponent<ParticleSystem>();
    if (!system) return;
    const View& view = context.GetView();
    const Vec2 spriteSize = m_sprite.Size();
    for (const Particle& p : system->Particles()) {
        const Vec2 w = WorldPosition(*system, p);
        if (!m_sprite.IsEmpty() && spriteSize.x > 0) {
            // Size means width: a particle of size 8 with a sprite 16 wide is scaled by 0.5 on
            // both axes, keeping its proportions.
            const float s = p.size / spriteSize.x;
            context.DrawSprite(m_sprite, {w, 0, {s, s}, p.color});
            continue;
        }
        const Vec2 c = view.ToCanvas(w);
        // Size 4 at 2 pixels per unit gives a half side of 4, so an 8 pixel square centred on the
        // particle.
        const float half = p.size * view.pixelsPerUnit * 0.5f;
        context.FillRect({c.x - half, c.y - half, half * 2, half * 2}, p.color);
    }
}

} // namespace sl
