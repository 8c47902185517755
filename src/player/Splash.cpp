/*
 * Runs the title screen from two sides. Messages registered in Describe play the sounds and,
 * through SetCanStart, allow the start; Update then waits for "Jump" and either opens the level
 * select or loads m_nextScene, depending on the saved progress.
 */
#include "player/Splash.h"

#include "audio/SystemAudio.h"
#include "platform/app/Application.h"
#include "platform/bridge/Bridge.h"
#include "platform/input/Input.h"
#include "platform/save/Progress.h"
#include "player/LevelSelect.h"

namespace sl {

void Splash::Describe(TypeBuilder<Splash>& b) {
    b.Field("m_nextScene", &Splash::m_nextScene)
        .Field("m_soundTolvane", &Splash::m_soundTolvane)
        .Field("m_soundTitle", &Splash::m_soundTitle)
        .Field("m_soundTextIn", &Splash::m_soundTextIn)
        .Field("m_soundTextOut", &Splash::m_soundTextOut)
        .Message("PlayAudioTolvane", &Splash::PlayAudioTolvane)
        .Message("PlayAudioTitle", &Splash::PlayAudioTitle)
        .Message("PlayTextIn", &Splash::PlayTextIn)
        .Message("PlayTextOut", &Splash::PlayTextOut)
        .Message("SetCanStart", &Splash::SetCanStart);
}

void Splash::PlayAudioTolvane() {
    SystemAudio::Play(m_soundTolvane);
}

void Splash::PlayAudioTitle() {
    SystemAudio::Play(m_soundTitle);
}

void Splash::PlayTextIn() {
    SystemAudio::Play(m_soundTextIn);
}

void Splash::PlayTextOut() {
    SystemAudio::Play(m_soundTextOut);
}

void Splash::Update() {
    // m_levelSelect remembers the opened screen, so a further press does not open a second one. On
    // the other path m_canStart stays set, so after a refused load the next press tries again.
    if (m_canStart && !m_levelSelect && Input::GetButtonDown("Jump")) {
        if (Progress::AnyFinished()) {
            m_levelSelect = &LevelSelect::Open(gameObject().GetScene()).gameObject();
        } else {
            Bridge::Notify("ShowStartGame");
            // An unknown name is refused (and logged) by the scene loading; the title stays.
            SceneManager::LoadScene(m_nextScene,
                                    "m_nextScene of Splash on '" + gameObject().Name() + "'");
        }
    }
}

} // namespace sl
