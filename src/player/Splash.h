#pragma once
// The title screen: the title animation calls the sound hooks and, once the title is shown,
// allows the start; "Jump" then loads the first level, or opens the level select once the
// save data holds a finished level. Its object also holds the
// Escape hold (EscapeQuit), which a pause leaves running.

#include "audio/AudioCue.h"
#include "platform/scene/GameObject.h"

#include <string>

namespace sl {

class Splash : public Behaviour {
    SL_COMPONENT(Splash, Behaviour)
public:
    static void Describe(TypeBuilder<Splash>& b);

    void PlayAudioTolvane();
    void PlayAudioTitle();
    void PlayTextIn();
    void PlayTextOut();
    void SetCanStart() { m_canStart = true; }

    void Update() override;

    // Level data.
    std::string m_nextScene;
    Ref<AudioCue> m_soundTolvane;
    Ref<AudioCue> m_soundTitle;
    Ref<AudioCue> m_soundTextIn;
    Ref<AudioCue> m_soundTextOut;

private:
    bool m_canStart = false;
    Ref<GameObject> m_levelSelect;
};

} // namespace sl
