#pragma once
// The title screen: the title animation calls the sound hooks and, once the title is shown,
// allows the start; "Jump" then loads the first level, or opens the level select once the
// save data holds a finished level. Escape held past 1.5 s quits.

#include "audio/AudioCue.h"
#include "platform/scene/GameObject.h"

#include <string>

namespace sl {

class Splash : public Behaviour {
    SL_COMPONENT(Splash, Behaviour)
public:
    /// Escape must be held longer than this (seconds) to quit.
    static constexpr float ESC_QUIT_TIME = 1.5f;

    static void Describe(TypeBuilder<Splash>& b);

    void PlayAudioTolvane();
    void PlayAudioTitle();
    void PlayTextIn();
    void PlayTextOut();
    void SetCanStart() { m_canStart = true; }

    bool GetCanStart() const { return m_canStart; }
    float GetEscHeldTime() const { return m_escHeldTime; }

    void Update() override;

    // Level data.
    std::string m_nextScene;
    Ref<AudioCue> m_soundTolvane;
    Ref<AudioCue> m_soundTitle;
    Ref<AudioCue> m_soundTextIn;
    Ref<AudioCue> m_soundTextOut;
    Ref<GameObject> m_holdEscToQuit;

private:
    void UpdateEscape();

    bool m_canStart = false;
    Ref<GameObject> m_levelSelect;
    float m_escHeldTime = 0;
};

} // namespace sl
