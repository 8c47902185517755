#pragma once
// The ear of the scene: one per scene, found by search. 3D sources are heard relative to it.

#include "platform/scene/Component.h"

namespace sl {

class AudioListener : public Behaviour {
    SL_COMPONENT(AudioListener, Behaviour)
};

} // namespace sl
