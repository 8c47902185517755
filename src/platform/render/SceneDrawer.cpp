/*
 * Splits the scene's enabled, active renderers into a world list and a GUI list and draws each
 * through its own view. The canvas is cleared first, and the overlays come last, sharing the GUI's
 * view. Without a usable camera the background is black and the world is skipped, while GUI and
 * overlays still draw.
 */
#include "platform/render/SceneDrawer.h"

#include "platform/render/Camera.h"
#include "platform/render/Canvas.h"
#include "platform/render/Renderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

#include <algorithm>

namespace sl {
namespace {

void DrawPass(std::vector<const Renderer*>& items, DrawContext& context) {
    // The sort must be stable so that equal orders keep the registry's order: orders 1, 0, 1 draw
    // as second, first, third.
    std::stable_sort(items.begin(), items.end(), [](const Renderer* a, const Renderer* b) {
        return a->SortingOrder() < b->SortingOrder();
    });
    for (const Renderer* r : items)
        r->Draw(context);
}

Camera* MainCameraOf(const Scene& scene) {
    // The first usable camera in registry order wins.
    for (Component* c : scene.Registry(Camera::StaticType())) {
        auto* cam = static_cast<Camera*>(c);
        if (cam->gameObject().ActiveInHierarchy() && cam->Enabled() && !cam->IsDestroyPending())
            return cam;
    }
    return nullptr;
}

} // namespace

void SceneDrawer::Draw(const Scene& scene, Canvas& canvas) const {
    const int w = canvas.Width(), h = canvas.Height();
    const Camera* camera = MainCameraOf(scene);
    canvas.Clear(camera ? camera->BackgroundColor() : Color{0, 0, 0, 1});

    std::vector<const Renderer*> world, gui;
    for (const Component* c : scene.Registry(Renderer::StaticType())) {
        const auto* r = static_cast<const Renderer*>(c);
        if (!r->Enabled() || r->IsDestroyPending() || !r->gameObject().ActiveInHierarchy())
            continue;
        (r->gameObject().Layer() == kGuiLayer ? gui : world).push_back(r);
    }
    if (camera) {
        DrawContext context(canvas, camera->GetView(w, h));
        DrawPass(world, context);
    }
    DrawContext overlay(canvas, View{{0, 0}, 1, w, h});
    DrawPass(gui, overlay);
    for (const Overlay& o : m_overlays)
        o(overlay);
}

} // namespace sl
