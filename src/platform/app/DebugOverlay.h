#pragma once
// The debug overlay, switched by F1: the frame time, and the physics world's colliders,
// trigger areas and query boxes drawn over the scene through the main camera.

namespace sl {

class DrawContext;

class DebugOverlay {
public:
    void Draw(DrawContext& context);
    bool IsOn() const { return m_on; }
    void SetOn(bool on);

private:
    bool m_on = false;
};

} // namespace sl
