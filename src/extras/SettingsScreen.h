#pragma once
// The settings screen, opened from the pause menu (and so from the title too): music and sound
// volume, fullscreen, scaling (whole or fit), touch buttons (auto, always, never), controls
// (the controls screen, in its place), back. Up and down choose a line, left and right (or
// Jump, or a click or tap on it) change it; the names and the values stand in columns, Crouch or
// "Back" closes the screen. Each change applies at once and is saved.

#include "core/MenuRow.h"
#include "core/MenuTrace.h"
#include "platform/scene/GameObject.h"

#include <string>
#include <vector>

namespace sl {

class TextLabel;

class SettingsScreen : public Behaviour {
    SL_COMPONENT(SettingsScreen, Behaviour)
public:
    enum class Line { Music, Sound, Fullscreen, Scaling, TouchButtons, Controls, Back, Count };

    /// Opens the screen on a child of `parent` (a GUI-layer object that runs while paused).
    static SettingsScreen& Open(GameObject& parent);

    void Update() override;
    void OnDestroy() override;

    Line Selected() const { return m_selected; }
    /// The texts shown, top to bottom after the heading.
    std::vector<std::string> ShownLines() const;
    /// The rows shown, top to bottom after the heading.
    const std::vector<MenuRow>& Rows() const { return m_rows; }

private:
    void Build();
    void Refresh();
    void Change(int step);
    /// Shows the controls screen in place of the lines.
    void OpenControls();
    /// What `line` shows: the setting's name and its value, or one text.
    std::vector<std::string> Cells(Line line) const;

    Line m_selected = Line::Music;
    Ref<GameObject> m_menu;     // the heading and the lines, hidden under the controls screen
    Ref<GameObject> m_controls; // the controls screen while open
    std::vector<MenuRow> m_rows;
    std::vector<Ref<TextLabel>> m_lines; // the rows' lines, for clicks and taps
    MenuTrace m_trace;
};

} // namespace sl
