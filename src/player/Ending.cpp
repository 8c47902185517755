#include "player/Ending.h"

#include "platform/app/Application.h"
#include "platform/input/Input.h"
#include "platform/time/Clock.h"

namespace sl {

void Ending::Describe(TypeBuilder<Ending>& b) {
    b.Field("m_nextScene", &Ending::m_nextScene)
        .Field("m_showTime", &Ending::m_showTime)
        .Field("m_ignoreTime", &Ending::m_ignoreTime);
}

void Ending::Update() {
    if (m_leaving) return;
    const float shown = Time::timeSinceLevelLoad();
    const bool skipped = shown >= m_ignoreTime && Input::GetButtonDown("Jump");
    if (!skipped && shown < m_showTime) return;
    // An unknown name is refused (and logged) by the scene loading; the credits stay.
    m_leaving = SceneManager::LoadScene(m_nextScene);
}

} // namespace sl
