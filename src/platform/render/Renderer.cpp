/*
 * Gives a renderer without bounds of its own a zero-sized rectangle at its position.
 */
#include "platform/render/Renderer.h"

#include "platform/scene/GameObject.h"

namespace sl {

Rect Renderer::Bounds() const {
    const Vec3 p = transform().Position();
    return {p.x, p.y, 0, 0};
}

} // namespace sl
