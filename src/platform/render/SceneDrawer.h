#pragma once
// Draws a scene into a canvas: the world through the main camera, then the GUI layer's
// renderers in canvas coordinates (one unit a canvas pixel, origin at the canvas centre), then
// the overlays (touch buttons, the debug overlay). Within each pass renderers go by sorting
// order, then in scene order.

#include "platform/render/DrawContext.h"

#include <functional>
#include <vector>

namespace sl {

class Canvas;
class Scene;

class SceneDrawer {
public:
    /// The layer whose objects are drawn in canvas coordinates.
    static constexpr int kGuiLayer = 5;
    using Overlay = std::function<void(DrawContext&)>;

    void AddOverlay(Overlay overlay) { m_overlays.push_back(std::move(overlay)); }
    void Draw(const Scene& scene, Canvas& canvas) const;

private:
    std::vector<Overlay> m_overlays;
};

} // namespace sl
