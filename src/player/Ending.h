#pragma once
// The ending after the last level: the credits stand on screen until "Jump" is pressed or
// `m_showTime` seconds have passed, then the next scene (the title) loads. A press in the
// first `m_ignoreTime` seconds does not count, so a jump still held from the last level, or
// pressed just as it ends, does not skip the credits unseen.

#include "platform/scene/GameObject.h"

#include <string>

namespace sl {

class Ending : public Behaviour {
    SL_COMPONENT(Ending, Behaviour)
public:
    static void Describe(TypeBuilder<Ending>& b);

    void Update() override;

    // Level data.
    std::string m_nextScene = "Title";
    float m_showTime = 12;
    float m_ignoreTime = 1;

private:
    bool m_leaving = false;
};

} // namespace sl
