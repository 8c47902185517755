#pragma once
// An orthographic camera: it shows `orthographicSize` world units above and below its
// position, at the canvas's fixed 16:9 aspect. The main camera is the first active, enabled
// camera of the running scene; the world is drawn through it.

#include "platform/math/Vec.h"
#include "platform/render/View.h"
#include "platform/scene/Component.h"

namespace sl {

class Camera : public Behaviour {
    SL_COMPONENT(Camera, Behaviour)
public:
    static void Describe(TypeBuilder<Camera>& b) {
        b.Field("orthographicSize", &Camera::m_orthographicSize)
            .Field("backgroundColor", &Camera::m_backgroundColor);
    }

    /// The first active and enabled camera of the running scene, or nullptr.
    static Camera* Main();

    float OrthographicSize() const { return m_orthographicSize; }
    void SetOrthographicSize(float size) {
        if (size > 0) m_orthographicSize = size;
    }
    Color BackgroundColor() const { return m_backgroundColor; }
    void SetBackgroundColor(Color color) { m_backgroundColor = color; }
    /// Width over height of what it shows.
    float Aspect() const;

    /// Viewport points run from (0, 0) at the bottom-left to (1, 1) at the top-right of the
    /// view; z passes through unchanged.
    Vec3 ViewportToWorldPoint(Vec3 viewport) const;
    Vec3 WorldToViewportPoint(Vec3 world) const;
    /// How the canvas sees the world through this camera.
    View GetView(int canvasWidth, int canvasHeight) const;

private:
    float m_orthographicSize = 180;
    Color m_backgroundColor{0.0f, 0.0f, 0.0f, 1.0f};
};

} // namespace sl
