#pragma once
// Base of everything that draws an object (sprites, meshes, particles): it can be switched on
// and off without touching the object's behaviours.

#include "platform/scene/Component.h"

namespace sl {

class Renderer : public Component {
    SL_COMPONENT(Renderer, Component)
public:
    static void Describe(TypeBuilder<Renderer>& b) { b.Field("enabled", &Renderer::m_enabled); }

    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled) { m_enabled = enabled; }

protected:
    Renderer() = default;

private:
    bool m_enabled = true;
};

} // namespace sl
