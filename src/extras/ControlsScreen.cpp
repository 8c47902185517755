/*
 * Shows the control bindings as a scrolling table and lets the player replace a control's keys or
 * controller buttons. Open attaches the component to a menu object and Build makes the rows, which
 * Refresh fills again as the cursor moves. Update either moves the cursor and takes choices or,
 * once Choose has started the input system's capture, hands the frame to Wait until a press or a
 * cancel ends it. Bind edits a copy of the bindings, puts it in force and has Save store the
 * choice.
 */
#include "extras/ControlsScreen.h"

#include "core/MenuInput.h"
#include "core/MenuLine.h"
#include "platform/input/ControlWords.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/render/TextLabel.h"
#include "platform/save/Progress.h"
#include "platform/scene/Scene.h"

#include <array>

namespace sl {
namespace {

constexpr float kTextSize = 16;
// The control's name, its keys and its controller buttons, across the 640 pixels of the canvas.
constexpr std::array<MenuColumn, 3> kColumns{{{-200, 112}, {-74, 130}, {70, 118}}};
// The screen sits left of the middle: a phone's on-screen grow cross takes the right side.
constexpr float kLeft = -30;

// Keys the window keeps for itself.
bool WindowKey(Key key) {
    return key == Key::F1 || key == Key::F11;
}

// The controller's way out of the wait, for a player with no keyboard, mouse or touch screen.
constexpr PadButton kPadCancel = PadButton::Back;

// The ways out of the wait, in the words of the device in use.
std::string CancelWords() {
    if (Input::DeviceInUse() == InputDevice::Controller)
        return PadWords(kPadCancel) + " on the controller cancels";
    return "Esc, a click or a tap cancels";
}

// Without an input system there is nothing to remap: only Reset and Back show.
const Bindings* InForce() {
    const InputSystem* input = InputSystem::Current();
    return input ? &input->Layer().GetBindings() : nullptr;
}

} // namespace

ControlsScreen& ControlsScreen::Open(GameObject& parent) {
    GameObject& o = AddMenuObject(parent, "Controls");
    o.transform().SetLocalPosition(Vec3(kLeft, 0, 0));
    ControlsScreen& screen = o.AddComponent<ControlsScreen>();
    screen.Build();
    return screen;
}

void ControlsScreen::Build() {
    // The controls come first, since EntryCount, and with it the number of rows, is worked out
    // from them. With none, the two lines for Reset and Back remain.
    if (const Bindings* b = InForce()) m_controls = RemappableControls(*b);
    AddMenuLine(gameObject(), "Heading", kTop + kLineHeight + 16, 26).SetText("Controls");
    for (int i = 0; i < kVisibleLines && i < EntryCount(); ++i)
        m_rows.emplace_back(gameObject(), "Line" + std::to_string(i),
                            kTop - kLineHeight * static_cast<float>(i), kTextSize, kColumns);
    // FirstShown takes the window's height from m_lines, so this has to be filled before Refresh
    // runs.
    m_lines = MenuLines(m_rows);
    m_marks.emplace(gameObject(), 0, kTop + 16, kTop - kLineHeight * (kVisibleLines - 1) - 17);
    m_messageLine =
        &AddMenuLine(gameObject(), "Message", kTop - kLineHeight * (kVisibleLines + 0.6f), 14);
    Refresh();
}

void ControlsScreen::OnDestroy() {
    // A capture still running would outlive the screen that was to take its press.
    if (InputSystem* input = InputSystem::Current(); input && m_waiting) input->Capture().Cancel();
    m_trace.Closed("controls");
}

int ControlsScreen::EntryCount() const {
    // Reset has the index after the last control and Back the one after it: with 10 controls they
    // are 10 and 11 of 12.
    return static_cast<int>(m_controls.size()) + 2;
}

int ControlsScreen::FirstShown() const {
    return FirstShownLine(m_cursor, static_cast<int>(m_lines.size()), EntryCount());
}

void ControlsScreen::Update() {
    InputSystem* input = InputSystem::Current();
    // The wait takes the whole frame, so a Jump or Crouch pressed as the new binding neither
    // chooses a line nor closes the screen.
    if (m_waiting && input) {
        Wait(*input);
        Refresh();
        return;
    }
    const int count = EntryCount();
    m_cursor = WrappedCursor(m_cursor, count);
    const int clicked = PressedLine(m_lines, kLineHeight, 300);
    if (clicked >= 0) m_cursor = FirstShown() + clicked;
    const bool take = Input::GetButtonDown("Jump") || clicked >= 0;
    // Back is handled here, so Choose sees just the controls and Reset. The return keeps Refresh
    // from filling rows of an object already given up for destruction.
    if (Input::GetButtonDown("Crouch") || (take && m_cursor == count - 1)) {
        gameObject().GetScene().Destroy(gameObject());
        return;
    }
    if (take && input) Choose(*input);
    Refresh();
}

void ControlsScreen::Choose(InputSystem& input) {
    m_message.clear();
    if (m_cursor < static_cast<int>(m_controls.size())) {
        input.Capture().Start();
        m_waiting = true;
        m_message = CancelWords();
        return;
    }
    // "Reset to defaults"
    input.SetBindings(input.DefaultBindings());
    PlayerSettings s = Progress::Settings();
    s.controls.clear();
    Progress::SetSettings(s);
    m_message = "Every control is back to its default";
}

void ControlsScreen::Wait(InputSystem& input) {
    // A click or a tap cancels too, for a player without a keyboard.
    if (Input::PointerPressed()) {
        // This comes before Take, so a pointer press wins over a key captured in the same frame.
        input.Capture().Cancel();
        m_waiting = false;
        m_message = "Not changed";
        return;
    }
    const std::optional<CapturedPress> press = input.Capture().Take();
    if (!press) return;
    m_waiting = false;
    // Escape and the cancel button end the wait without reaching Bind, so neither can be bound
    // from this screen.
    if (press->key == Key::Escape)
        m_message = "Not changed";
    else if (press->pad == kPadCancel)
        m_message = "Not changed: " + PadWords(kPadCancel) + " on a controller cancels";
    else
        m_message = Bind(input, *press);
}

std::string ControlsScreen::Bind(InputSystem& input, const CapturedPress& press) {
    // m_cursor is a control's index here: Choose waits on nothing else, and Update leaves the
    // cursor alone during the wait.
    const ControlId& control = m_controls[static_cast<size_t>(m_cursor)];
    // The edit goes to a copy, so a refusal below returns with the bindings in force untouched.
    Bindings b = input.Layer().GetBindings();
    PressSources* sources = SourcesOf(b, control);
    if (!sources) return "Not changed";
    std::string words;
    if (press.key) {
        words = KeyWords(*press.key);
        if (WindowKey(*press.key)) return words + " belongs to the window";
        if (const auto owner = KeyOwner(b, *press.key, control))
            return words + " is taken by " + owner->Label();
        // The one new key replaces the control's whole list of keys; its controller buttons stay,
        // and the other branch does the reverse.
        sources->keys = {*press.key};
    } else {
        words = PadWords(*press.pad);
        if (const auto owner = PadOwner(b, *press.pad, control))
            return words + " is taken by " + owner->Label();
        sources->pad = {*press.pad};
    }
    input.SetBindings(std::move(b));
    // Save reads the bindings back from the input system, so the new ones must be in force first.
    Save(input, control);
    return control.Label() + " is now " + words;
}

void ControlsScreen::Save(InputSystem& input, const ControlId& control) {
    PlayerSettings s = Progress::Settings();
    RecordChoice(s.controls, input.Layer().GetBindings(), input.DefaultBindings(), control);
    Progress::SetSettings(s);
}

std::vector<std::string> ControlsScreen::Cells(int entry) const {
    const int controls = static_cast<int>(m_controls.size());
    if (entry == controls) return {"Reset to defaults"};
    if (entry > controls) return {"Back"};
    const ControlId& control = m_controls[static_cast<size_t>(entry)];
    if (m_waiting && entry == m_cursor) return {control.Label() + ": press a key or button"};
    const Bindings* b = InForce();
    if (!b || !SourcesOf(*b, control)) return {control.Label()};
    const std::string keys = RemapWords(*b, control, InputDevice::Keyboard);
    const std::string pad = RemapWords(*b, control, InputDevice::Controller);
    // "none" rather than a dash, which would read as the minus key beside the volume keys.
    return {control.Label(), keys.empty() ? "none" : keys, pad.empty() ? "none" : pad};
}

void ControlsScreen::Refresh() {
    const int first = FirstShown();
    for (size_t i = 0; i < m_rows.size(); ++i) {
        const int entry = first + static_cast<int>(i);
        const bool selected = entry == m_cursor;
        const std::vector<std::string> cells = Cells(entry);
        m_rows[i].Show(cells, selected);
        // Only the selected line is reported, its cells joined into one text.
        if (selected) m_trace.Report("controls", JoinedCells(cells));
    }
    m_marks->Show(first, static_cast<int>(m_rows.size()), EntryCount());
    if (TextLabel* message = m_messageLine.Get()) message->SetText(m_message);
}

std::vector<std::string> ControlsScreen::ShownLines() const {
    std::vector<std::string> out = MenuTexts(m_rows);
    if (const TextLabel* message = m_messageLine.Get()) out.push_back(message->Text());
    return out;
}

} // namespace sl
