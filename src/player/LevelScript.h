#pragma once
// The per-level component, empty.

#include "platform/scene/GameObject.h"

namespace sl {

/// An empty per-level component.
class LevelScript : public Behaviour {
    SL_COMPONENT(LevelScript, Behaviour)
};

} // namespace sl
