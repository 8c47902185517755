#pragma once
// A clock that the Time facade reads while this lives, with no engine around it: a scene of its
// own, served by the clock, made the active one.

#include "platform/scene/Scene.h"
#include "platform/time/Clock.h"

namespace sl::test {

class ClockScope {
public:
    explicit ClockScope(Clock& clock) { m_scene.GetServices().Set(&clock); }

private:
    Scene m_scene{Scene::Kind::Inert};
    Scene::ActiveScope m_active{m_scene};
};

} // namespace sl::test
