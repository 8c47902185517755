#include "extras/LevelControls.h"

#include "audio/AudioCue.h"
#include "audio/SystemAudio.h"
#include "core/MenuInput.h"
#include "core/MenuLine.h"
#include "core/SystemTime.h"
#include "core/eLayers.h"
#include "extras/LevelRewind.h"
#include "extras/SettingsScreen.h"
#include "platform/app/Application.h"
#include "platform/app/Engine.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Canvas.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextLabel.h"
#include "platform/save/Progress.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Clock.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace sl {
namespace {

// SystemAudio cannot scale back from a volume of exactly 0, so "off" is this.
constexpr float kVolumeOff = 0.001f;
constexpr float kLineHeight = 22;
constexpr float kDimAlpha = 0.6f;
constexpr int kDimOrder = 999; // over the HUD and the hint, under the menu's lines

const char* ItemName(LevelControls::Item item) {
    switch (item) {
    case LevelControls::Item::Resume:
        return "Resume";
    case LevelControls::Item::Restart:
        return "Restart";
    case LevelControls::Item::MusicVolume:
        return "Music";
    case LevelControls::Item::SoundVolume:
        return "Sound";
    case LevelControls::Item::Settings:
        return "Settings";
    default:
        return "Quit";
    }
}

} // namespace

LevelControls& LevelControls::Create(Engine& engine) {
    if (LevelControls* existing = Of(engine.GetScene())) return *existing;
    GameObject& object = engine.GetScene().CreateObject("LevelControls");
    object.SetLayer(eGUI);
    object.MarkPersistent();
    LevelControls& controls = object.AddComponent<LevelControls>();
    engine.GetScene().GetServices().Set(&controls);
    controls.m_engine = &engine;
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
    if (m_rewind && m_engine) m_engine->RemoveModule(*m_rewind);
    m_rewind.reset();
}

LevelControls::~LevelControls() = default;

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
}

void LevelControls::OnFocus(bool hasFocus) {
    if (!hasFocus && !m_paused) Pause();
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
    SceneManager::ReloadActiveScene();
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
    const auto type = static_cast<AudioCue::eAudioType>(audioType);
    const int percent = static_cast<int>(std::lround(SystemAudio::GetVolume(type) * 100));
    return std::string(type == AudioCue::Music ? "Music " : "Sound ") + std::to_string(percent) +
           "%";
}

void LevelControls::ApplySavedVolumes() {
    // Once the game's audio exists; a run that keeps nothing starts at the defaults.
    if (m_volumesApplied || !SystemAudio::HasInstance()) return;
    m_volumesApplied = true;
    if (!Progress::Kept()) return;
    const PlayerSettings settings = Progress::Settings();
    for (const auto& [type, volume] : {std::pair{AudioCue::Music, settings.musicVolume},
                                       std::pair{AudioCue::Sound, settings.soundVolume}})
        SystemAudio::SetVolume(type, volume < kVolumeStep / 2 ? kVolumeOff : volume);
}

void LevelControls::OpenSettings() {
    if (m_settings) return;
    Pause();
    m_settingsAlone = true;
    Activate(Item::Settings);
}

void LevelControls::UpdateOverlay() {
    if (m_settings) return; // the settings screen has the controls
    if (m_settingsAlone) {
        m_closeWith = Item::Resume;
        return;
    }
    if (GameObject* menu = m_menu.Get(); menu && !menu->ActiveSelf()) menu->SetActive(true);
    // The player's controls are off while paused, so the overlay takes the same buttons.
    if (Input::GetButtonDown("ExpandUp") || Input::GetButtonDown("ExpandDown"))
        m_confirmQuit = false;
    m_selected = static_cast<Item>(
        WrappedCursor(static_cast<int>(m_selected), static_cast<int>(Item::Count)));
    const int side = SideStep();
    if (side != 0 && m_selected == Item::MusicVolume) StepVolume(AudioCue::Music, side);
    if (side != 0 && m_selected == Item::SoundVolume) StepVolume(AudioCue::Sound, side);
    const int clicked = PressedLine(m_lines, kLineHeight);
    if (clicked >= 0 && static_cast<Item>(clicked) != m_selected) m_confirmQuit = false;
    if (clicked >= 0) m_selected = static_cast<Item>(clicked);
    if (Input::GetButtonDown("Jump") || clicked >= 0) Activate(m_selected);
    if (m_paused) RefreshOverlay();
}

void LevelControls::Activate(Item item) {
    switch (item) {
    case Item::Resume:
    case Item::Restart:
        m_closeWith = item;
        break;
    case Item::MusicVolume:
        StepVolume(AudioCue::Music, 1);
        break;
    case Item::SoundVolume:
        StepVolume(AudioCue::Sound, 1);
        break;
    case Item::Settings:
        // The dim stays: the settings show over the same frozen, dimmed level.
        if (GameObject* menu = m_menu.Get()) menu->SetActive(false);
        m_settings = &SettingsScreen::Open(gameObject()).gameObject();
        break;
    default:
        // Asked twice; everything is saved as it changes, so nothing is lost.
        if (!m_confirmQuit)
            m_confirmQuit = true;
        else if (!(m_engine && m_engine->Resimulating()))
            Application::Quit();
        break;
    }
}

void LevelControls::ShowOverlay() {
    Scene& scene = gameObject().GetScene();
    GameObject& root = scene.CreateObject("PauseOverlay", &gameObject());
    root.SetLayer(eGUI);
    m_overlay = &root;
    // The frozen level stays in sight behind the menu, dimmed, with the HUD and hint under
    // the dim.
    GameObject& dim = scene.CreateObject("Dim", &root);
    dim.SetLayer(eGUI);
    dim.transform().SetLocalScale(Vec3(Canvas::kWidth, Canvas::kHeight, 1));
    SpriteRenderer& shade = dim.AddComponent<SpriteRenderer>();
    shade.SetSprite(SpriteLibrary::Solid(0xFF000000u));
    shade.SetColor({1, 1, 1, kDimAlpha});
    shade.SetSortingOrder(kDimOrder);
    GameObject& menu = scene.CreateObject("Menu", &root);
    menu.SetLayer(eGUI);
    m_menu = &menu;
    auto line = [&](const std::string& name, float y, float size) -> TextLabel& {
        return AddMenuLine(menu, name, y, size, kDimOrder + 1);
    };
    line("Title", 2.5f * kLineHeight, 28).SetText("Paused");
    m_lines.clear();
    for (int i = 0; i < static_cast<int>(Item::Count); ++i)
        m_lines.emplace_back(
            &line(ItemName(static_cast<Item>(i)), kLineHeight * (1 - static_cast<float>(i)), 18));
    RefreshOverlay();
}

std::vector<std::string> LevelControls::OverlayLines() const {
    return MenuTexts(m_lines);
}

void LevelControls::RefreshOverlay() {
    for (size_t i = 0; i < m_lines.size(); ++i) {
        TextLabel* label = m_lines[i].Get();
        if (!label) continue;
        const auto item = static_cast<Item>(i);
        std::string text = ItemName(item);
        if (item == Item::MusicVolume) text = VolumeText(AudioCue::Music);
        if (item == Item::SoundVolume) text = VolumeText(AudioCue::Sound);
        if (item == Item::Quit && m_confirmQuit) text = "Quit? Jump again to quit";
        const bool selected = item == m_selected;
        ShowMenuLine(*label, text, selected);
        if (selected) m_trace.Report("pause", text);
    }
}

} // namespace sl
