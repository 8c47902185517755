/*
 * Builds a column of setting rows under a parent object and drives it by polling the input in
 * Update. A change goes through Change, which applies it to the display, the input system or the
 * volumes; Refresh then reads the values afresh, so the rows need no copies of their own. While
 * the controls screen is open Update returns at once, and goes on when the reference to that
 * screen has become empty.
 */
#include "extras/SettingsScreen.h"

#include "audio/AudioCue.h"
#include "core/MenuInput.h"
#include "core/MenuLine.h"
#include "core/MenuRow.h"
#include "extras/ControlsScreen.h"
#include "extras/LevelControls.h"
#include "platform/app/Display.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/render/TextLabel.h"
#include "platform/save/Progress.h"
#include "platform/scene/Scene.h"

#include <array>
#include <string_view>

namespace sl {
namespace {

constexpr float kLineHeight = 22;
constexpr float kTextSize = 18;
// A setting's name, then its value.
constexpr std::array<MenuColumn, 2> kColumns{{{-115, 140}, {45, 75}}};
// A row read as one line, as in the trace: "Music 90%".
constexpr std::string_view kGap = " ";
constexpr int kLineCount = static_cast<int>(SettingsScreen::Line::Count);
// Indexed by the numeric value of TouchButtons, so the order must match that enum; the array's
// size is also the wrap length in StepTouchButtons.
const char* const kTouchNames[] = {"auto", "always", "never"};

// The display and touch lines: each change applies at once and goes into `s`, to be saved.
void ToggleFullscreen(PlayerSettings& s) {
    // The state is read back after the switch, so the settings record what the display reports,
    // not what was asked for.
    Display::SetFullscreen(!Display::Fullscreen());
    s.fullscreen = Display::Fullscreen();
}

void ToggleScaling(PlayerSettings& s) {
    Display::SetWholeSteps(!Display::WholeSteps());
    s.scaling = Display::WholeSteps() ? Scaling::Whole : Scaling::Fit;
}

void StepTouchButtons(PlayerSettings& s, int step) {
    const int n = static_cast<int>(std::size(kTouchNames));
    // Adding n keeps the remainder from going negative: from 0 ("auto") a step of -1 gives (0 + 3
    // - 1) % 3 = 2, "never", and a step of 1 from there gives 6 % 3 = 0.
    s.touchButtons = static_cast<TouchButtons>((static_cast<int>(s.touchButtons) + n + step) % n);
    if (InputSystem* input = InputSystem::Current())
        input->SetTouchMode(ToTouchMode(s.touchButtons));
}

} // namespace

SettingsScreen& SettingsScreen::Open(GameObject& parent) {
    SettingsScreen& screen = AddMenuObject(parent, "Settings").AddComponent<SettingsScreen>();
    screen.Build();
    return screen;
}

void SettingsScreen::Build() {
    GameObject& menu = AddMenuObject(gameObject(), "Menu");
    m_menu = &menu;
    AddMenuLine(menu, "Heading", 3 * kLineHeight + 22, 28).SetText("Settings");
    // Rows are made in the order of Line, so a row's index is its Line value. Heights fall by 22 a
    // row: row 0 sits at 55, row 6 at -77.
    for (int i = 0; i < kLineCount; ++i)
        m_rows.emplace_back(menu, "Line" + std::to_string(i),
                            kLineHeight * (2.5f - static_cast<float>(i)), kTextSize, kColumns);
    m_lines = MenuLines(m_rows);
    Refresh();
}

void SettingsScreen::Update() {
    if (m_controls) return; // the controls screen has the controls
    if (GameObject* menu = m_menu.Get(); menu && !menu->ActiveSelf()) menu->SetActive(true);
    m_selected = static_cast<Line>(WrappedCursor(static_cast<int>(m_selected), kLineCount));
    const int clicked = PressedLine(m_lines, kLineHeight);
    // Set before the side step and the take below, so both act on the line clicked in this frame.
    if (clicked >= 0) m_selected = static_cast<Line>(clicked);
    if (const int side = SideStep(); side != 0) Change(side);
    const bool take = Input::GetButtonDown("Jump") || clicked >= 0;
    const bool back = Input::GetButtonDown("Crouch") || (m_selected == Line::Back && take);
    // Tested before Change, and left without a Refresh, as the screen is on its way out.
    if (back) {
        gameObject().GetScene().Destroy(gameObject());
        return;
    }
    // Taking a line counts as one step up, so Jump on a volume raises it and on a toggle flips it.
    if (take) Change(1);
    Refresh();
}

void SettingsScreen::OnDestroy() {
    m_trace.Closed("settings");
}

// Cases that break store the edited copy at the end; those that return leave it unused.
void SettingsScreen::Change(int step) {
    PlayerSettings s = Progress::Settings();
    switch (m_selected) {
    case Line::Music:
        LevelControls::StepVolume(AudioCue::Music, step);
        return; // saved by the volume step
    case Line::Sound:
        LevelControls::StepVolume(AudioCue::Sound, step);
        return;
    case Line::Fullscreen:
        ToggleFullscreen(s);
        break;
    case Line::Scaling:
        ToggleScaling(s);
        break;
    case Line::TouchButtons:
        StepTouchButtons(s, step);
        break;
    case Line::Controls:
        // A step to the left does nothing here; right, Jump or a click opens the screen.
        if (step > 0) OpenControls();
        return;
    default:
        return;
    }
    Progress::SetSettings(s);
}

void SettingsScreen::OpenControls() {
    if (m_controls) return;
    if (GameObject* menu = m_menu.Get()) menu->SetActive(false);
    m_controls = &ControlsScreen::Open(gameObject()).gameObject();
}

// Fullscreen and scaling come from the display itself, the touch mode from the saved settings.
std::vector<std::string> SettingsScreen::Cells(Line line) const {
    const PlayerSettings s = Progress::Settings();
    switch (line) {
    case Line::Music:
        return {"Music", LevelControls::VolumePercent(AudioCue::Music)};
    case Line::Sound:
        return {"Sound", LevelControls::VolumePercent(AudioCue::Sound)};
    case Line::Fullscreen:
        return {"Fullscreen", Display::Fullscreen() ? "on" : "off"};
    case Line::Scaling:
        return {"Scaling", Display::WholeSteps() ? "whole" : "fit"};
    case Line::TouchButtons:
        return {"Touch buttons", kTouchNames[static_cast<int>(s.touchButtons)]};
    case Line::Controls:
        return {"Controls"};
    default:
        return {"Back"};
    }
}

void SettingsScreen::Refresh() {
    for (int i = 0; i < kLineCount; ++i) {
        const auto line = static_cast<Line>(i);
        const bool selected = line == m_selected;
        const std::vector<std::string> cells = Cells(line);
        m_rows[static_cast<size_t>(i)].Show(cells, selected);
        if (selected) m_trace.Report("settings", JoinedCells(cells, kGap));
    }
}

std::vector<std::string> SettingsScreen::ShownLines() const {
    return MenuTexts(m_rows, kGap);
}

} // namespace sl
