// The pause overlay of LevelControls: the dimmed level behind a menu of Resume, Restart, the
// two volumes, Settings and Quit, moved through by the player's own buttons.

#include "audio/AudioCue.h"
#include "core/MenuInput.h"
#include "core/MenuLine.h"
#include "core/MenuVeil.h"
#include "extras/LevelControls.h"
#include "extras/SettingsScreen.h"
#include "platform/app/Application.h"
#include "platform/app/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/TextLabel.h"

namespace sl {
namespace {

constexpr float kLineHeight = 22;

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
        else if (const Engine* engine = OwnEngine(); !(engine && engine->Resimulating()))
            Application::Quit();
        break;
    }
}

void LevelControls::ShowOverlay() {
    GameObject& root = AddMenuObject(gameObject(), "PauseOverlay");
    m_overlay = &root;
    MenuVeil::Add(root); // the frozen level stays in sight behind the menu, dimmed
    GameObject& menu = AddMenuObject(root, "Menu");
    m_menu = &menu;
    AddMenuLine(menu, "Title", 2.5f * kLineHeight, 28).SetText("Paused");
    m_lines.clear();
    for (int i = 0; i < static_cast<int>(Item::Count); ++i)
        m_lines.emplace_back(&AddMenuLine(menu, ItemName(static_cast<Item>(i)),
                                          kLineHeight * (1 - static_cast<float>(i)), 18));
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
        // In the words of the device in use: the control's name alone means little.
        if (item == Item::Quit && m_confirmQuit)
            text = "Quit? " + Input::ControlWords("Jump").value_or("Jump") + " again to quit";
        const bool selected = item == m_selected;
        ShowMenuLine(*label, text, selected);
        if (selected) m_trace.Report("pause", text);
    }
}

} // namespace sl
