#pragma once
// A level component that keeps a 2D hinge's connected anchor as the level data stores it.

#include "platform/scene/GameObject.h"

namespace sl {

/// Keeps the connected anchor of the 2D hinge on its object as the level data stores it.
class RestoreAnchor : public Behaviour {
    SL_COMPONENT(RestoreAnchor, Behaviour)
public:
    void Start() override;

    Vec2 m_originalAnchorConstraint{}; // kept for the level data; nothing reads it
};

} // namespace sl
