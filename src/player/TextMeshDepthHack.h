#pragma once
// A level component that fixes the drawing order of a text mesh.

#include "platform/scene/GameObject.h"

namespace sl {

/// Draws the text mesh on its object at a fixed sorting order.
class TextMeshDepthHack : public Behaviour {
    SL_COMPONENT(TextMeshDepthHack, Behaviour)
public:
    static constexpr int SORTING_ORDER = -9;
    void Awake() override;
};

} // namespace sl
