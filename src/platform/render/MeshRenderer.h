#pragma once
// Draws the mesh of its object: the text of a TextLabel on the same object.

#include "platform/render/Renderer.h"

namespace sl {

class MeshRenderer : public Renderer {
    SL_COMPONENT(MeshRenderer, Renderer)
public:
    Rect Bounds() const override;
    void Draw(DrawContext& context) const override;
};

} // namespace sl
