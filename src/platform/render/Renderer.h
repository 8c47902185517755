#pragma once
// Base of everything that draws an object (sprites, meshes, particles): it can be switched on
// and off without touching the object's behaviours, and carries the sorting order that decides
// what is drawn over what (higher on top; equal orders keep scene order).

#include "platform/math/Vec.h"
#include "platform/scene/Component.h"

namespace sl {

class DrawContext;

class Renderer : public Component {
    SL_COMPONENT(Renderer, Component)
public:
    static void Describe(TypeBuilder<Renderer>& b) {
        b.Field("enabled", &Renderer::m_enabled).Field("sortingOrder", &Renderer::m_sortingOrder);
    }

    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled) { m_enabled = enabled; }
    int SortingOrder() const { return m_sortingOrder; }
    void SetSortingOrder(int order) { m_sortingOrder = order; }

    /// What it covers in world space (empty at the object's position when it draws nothing).
    virtual Rect Bounds() const;
    /// Draws into the canvas through the context's view.
    virtual void Draw(DrawContext& /*context*/) const {}

protected:
    Renderer() = default;

private:
    bool m_enabled = true;
    int m_sortingOrder = 0;
};

} // namespace sl
