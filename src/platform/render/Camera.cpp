/*
 * Picks the scene's main camera and converts points between the world and its view, which reaches
 * the orthographic size above and below the camera and that times the aspect to each side. The two
 * point conversions undo each other.
 */
#include "platform/render/Camera.h"

#include "platform/render/Canvas.h"
#include "platform/scene/Scene.h"

namespace sl {

Camera* Camera::Main() {
    Scene* scene = Scene::Active();
    if (!scene) return nullptr;
    Camera* found = nullptr;
    scene->ForEach<Camera>([&](Camera& c) {
        // The visit goes on after a match, so the test of `found` keeps the first.
        if (!found && c.Enabled() && !c.IsDestroyPending()) found = &c;
    });
    return found;
}

float Camera::Aspect() const {
    return static_cast<float>(Canvas::kWidth) / static_cast<float>(Canvas::kHeight);
}

Vec3 Camera::ViewportToWorldPoint(Vec3 v) const {
    const Vec3 p = transform().Position();
    const float halfH = m_orthographicSize, halfW = m_orthographicSize * Aspect();
    // At size 180 the half width is 320, so viewport x = 1 lies 320 units right of the camera and
    // 0.5 on it.
    return {p.x + (v.x * 2 - 1) * halfW, p.y + (v.y * 2 - 1) * halfH, v.z};
}

Vec3 Camera::WorldToViewportPoint(Vec3 w) const {
    const Vec3 p = transform().Position();
    const float halfH = m_orthographicSize, halfW = m_orthographicSize * Aspect();
    return {((w.x - p.x) / halfW + 1) * 0.5f, ((w.y - p.y) / halfH + 1) * 0.5f, w.z};
}

View Camera::GetView(int canvasWidth, int canvasHeight) const {
    return View::ForCamera(transform().Position().XY(), m_orthographicSize, canvasWidth,
                           canvasHeight);
}

} // namespace sl
