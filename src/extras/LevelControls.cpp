#include "extras/LevelControls.h"

#include "audio/AudioCue.h"
#include "audio/SystemAudio.h"
#include "core/SystemTime.h"
#include "core/eLayers.h"
#include "extras/LevelRewind.h"
#include "platform/app/Application.h"
#include "platform/app/Engine.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/save/Progress.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Clock.h"
#include "player/Player.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace sl {
namespace {

// SystemAudio cannot scale back from a volume of exactly 0, so "off" is this.
constexpr float kVolumeOff = 0.001f;

} // namespace

LevelControls& LevelControls::Create(Engine& engine) {
    if (LevelControls* existing = Of(engine.GetScene())) return *existing;
    GameObject& object = engine.GetScene().CreateObject("LevelControls");
    object.SetLayer(eGUI);
    object.MarkPersistent();
    LevelControls& controls = object.AddComponent<LevelControls>();
    engine.GetScene().GetServices().Set(&controls);
    if (InputSystem* input = InputSystem::Of(engine.GetScene())) {
        controls.m_rewind = std::make_unique<LevelRewind>(engine, *input);
        engine.AddModule(*controls.m_rewind);
    }
    return controls;
}

LevelControls* LevelControls::Current() {
    const Scene* scene = Scene::Active();
    return scene ? Of(*scene) : nullptr;
}

LevelControls* LevelControls::Of(const Scene& scene) {
    return scene.GetServices().Get<LevelControls>();
}

void LevelControls::OnDestroy() {
    gameObject().GetScene().GetServices().Withdraw(this);
    if (Engine* engine = OwnEngine(); engine && m_rewind) engine->RemoveModule(*m_rewind);
    m_rewind.reset();
}

LevelControls::~LevelControls() = default;

Engine* LevelControls::OwnEngine() const {
    return gameObject().GetScene().GetServices().Get<Engine>();
}

void LevelControls::Update() {
    ApplySavedVolumes();
    if (Input::GetButtonDown("Pause")) {
        if (m_paused)
            m_closeWith = Item::Resume;
        else
            Pause();
    }
    if (Input::GetButtonDown("Restart")) m_closeWith = Item::Restart;
    const int volumeSteps =
        (Input::GetButtonDown("VolumeUp") ? 1 : 0) - (Input::GetButtonDown("VolumeDown") ? 1 : 0);
    const double now = Time::realtimeSinceStartup();
    if (volumeSteps != 0) {
        StepVolume(AudioCue::Sound, volumeSteps);
        m_volumeOverlay.Show(gameObject(), VolumeText(AudioCue::Sound), now);
    }
    m_volumeOverlay.Update(now);
    if (m_paused) UpdateOverlay();
}

void LevelControls::LateUpdate() {
    // The menu closes after the game's own updates, so the press that closes it moves nothing
    // in the game.
    if (const auto close = std::exchange(m_closeWith, std::nullopt)) {
        if (*close == Item::Restart)
            Restart();
        else
            Resume();
    }
    // Held here each frame, after SystemTime's own update, so the next frame has no scaled
    // time: no physics step and no timed sequence moves.
    if (m_paused || (m_rewind && m_rewind->Holding())) Time::setTimeScale(0);
    // A hold of "Rewind" stands in for every other control, so the asked press comes again
    // until the game is paused (a replay's pauses are the record's, not the player's).
    if (const Engine* engine = OwnEngine(); m_pauseAsked && !(engine && engine->Resimulating())) {
        if (m_paused)
            m_pauseAsked = false;
        else
            PressPause();
    }
}

void LevelControls::OnFocus(bool hasFocus) {
    if (hasFocus || m_paused) return;
    // The pause comes as a press of "Pause", so the rewind keeps it with its frame and a replay
    // pauses there too; focus events arrive before the frame's controls are read.
    m_pauseAsked = true;
    PressPause();
}

void LevelControls::PressPause() {
    InputSystem* input = InputSystem::Of(gameObject().GetScene());
    if (!input) {
        m_pauseAsked = false;
        Pause();
        return;
    }
    input->PressButton("Pause");
}

void LevelControls::Pause() {
    if (m_paused) return;
    m_paused = true;
    m_scaleBefore = Time::timeScale();
    SystemTime::PauseGame();
    Time::setTimeScale(0);
    m_selected = Item::Resume;
    ShowOverlay();
}

void LevelControls::Resume() {
    if (!m_paused) return;
    m_paused = false;
    m_confirmQuit = false;
    m_settingsAlone = false;
    if (GameObject* settings = m_settings.Get()) gameObject().GetScene().Destroy(*settings);
    m_settings.Reset();
    if (GameObject* overlay = m_overlay.Get()) gameObject().GetScene().Destroy(*overlay);
    m_overlay.Reset();
    m_menu.Reset();
    m_lines.clear();
    m_trace.Closed("pause");
    Time::setTimeScale(m_scaleBefore);
    SystemTime::UnPauseGame();
}

void LevelControls::Restart() {
    Resume();
    // Once the goal is reached the win stands: the next level loads as it would have.
    if (!Player::WonIn(gameObject().GetScene())) SceneManager::ReloadActiveScene();
}

void LevelControls::StepVolume(int audioType, int steps) {
    // A level played again changes nothing outside it.
    if (const Engine* engine = Engine::Current(); engine && engine->Resimulating()) return;
    const auto type = static_cast<AudioCue::eAudioType>(audioType);
    const float now = std::round(SystemAudio::GetVolume(type) / kVolumeStep) * kVolumeStep;
    const float next = std::clamp(now + kVolumeStep * static_cast<float>(steps), 0.0f, 1.0f);
    SystemAudio::SetVolume(type, next < kVolumeStep / 2 ? kVolumeOff : next);
    PlayerSettings settings = Progress::Settings();
    (type == AudioCue::Music ? settings.musicVolume : settings.soundVolume) = next;
    Progress::SetSettings(settings);
}

std::string LevelControls::VolumeText(int audioType) {
    return std::string(audioType == AudioCue::Music ? "Music " : "Sound ") +
           VolumePercent(audioType);
}

std::string LevelControls::VolumePercent(int audioType) {
    const auto type = static_cast<AudioCue::eAudioType>(audioType);
    return std::to_string(std::lround(SystemAudio::GetVolume(type) * 100)) + "%";
}

void LevelControls::ApplySavedVolumes() {
    // Once the game's audio exists. A run that keeps nothing, and a volume the player never
    // set, start at the project's mix.
    if (m_volumesApplied || !SystemAudio::HasInstance()) return;
    m_volumesApplied = true;
    if (!Progress::Kept()) return;
    const PlayerSettings settings = Progress::Settings();
    for (const auto& [type, volume] : {std::pair{AudioCue::Music, settings.musicVolume},
                                       std::pair{AudioCue::Sound, settings.soundVolume}})
        if (volume) SystemAudio::SetVolume(type, *volume < kVolumeStep / 2 ? kVolumeOff : *volume);
}

void LevelControls::OpenSettings() {
    if (m_settings) return;
    Pause();
    m_settingsAlone = true;
    Activate(Item::Settings);
}

} // namespace sl
