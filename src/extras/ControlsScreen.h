#pragma once
// The controls screen, opened from the settings: every control of the bindings in force (each
// button, each side of each axis) with its keys and controller buttons, then "Reset to
// defaults" and "Back", as a table: names, keys and controller buttons in columns. Jump (or a click
// or tap) on a control waits for the next key or controller button and binds it in place of the
// control's keys or buttons; Escape, a controller's Back, a click or a tap cancels (the message
// line names the way for the device in use). A key or button another control holds is refused
// with a short message, so no control is ever left without one. Each change applies at once
// and is saved.

#include "core/MenuRow.h"
#include "core/MenuScroll.h"
#include "core/MenuTrace.h"
#include "platform/input/ControlRemap.h"
#include "platform/scene/GameObject.h"

#include <optional>
#include <string>
#include <vector>

namespace sl {

class InputSystem;
class TextLabel;
struct CapturedPress;

class ControlsScreen : public Behaviour {
    SL_COMPONENT(ControlsScreen, Behaviour)
public:
    static constexpr int kVisibleLines = 9;
    static constexpr float kLineHeight = 22;
    /// The first row's middle, above the canvas's: the heading over it stays clear of a
    /// level's hint at the top, the message line under the last row clear of the bottom edge.
    static constexpr float kTop = 74;

    /// Opens the screen on a child of `parent` (a GUI-layer object that runs while paused).
    static ControlsScreen& Open(GameObject& parent);

    void Update() override;
    void OnDestroy() override;

    int Cursor() const { return m_cursor; }
    /// Waiting for the key or button of the control under the cursor.
    bool Waiting() const { return m_waiting; }
    /// The texts shown, top to bottom after the heading, then the message line.
    std::vector<std::string> ShownLines() const;
    /// The rows shown, top to bottom after the heading.
    const std::vector<MenuRow>& Rows() const { return m_rows; }
    /// The marks telling of controls above and below the rows shown.
    const MenuScrollMarks& Marks() const { return *m_marks; }

private:
    void Build();
    void Refresh();
    void Choose(InputSystem& input);
    void Wait(InputSystem& input);
    std::string Bind(InputSystem& input, const CapturedPress& press);
    void Save(InputSystem& input, const ControlId& control);
    /// What line `entry` shows: a control's name, keys and controller buttons, or one text.
    std::vector<std::string> Cells(int entry) const;
    int EntryCount() const;
    int FirstShown() const;

    std::vector<ControlId> m_controls; // then Reset, then Back
    int m_cursor = 0;
    bool m_waiting = false;
    std::string m_message;
    std::vector<MenuRow> m_rows;
    std::optional<MenuScrollMarks> m_marks;
    std::vector<Ref<TextLabel>> m_lines; // the rows' lines, for clicks and taps
    Ref<TextLabel> m_messageLine;
    MenuTrace m_trace;
};

} // namespace sl
