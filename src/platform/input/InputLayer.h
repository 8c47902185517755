#pragma once
// The game's controls: named buttons (held now, went down or up this frame) and named axes
// (-1..1), computed once a frame from the keyboard, the controllers, the on-screen buttons and
// scripted input, through the bindings.

#include "platform/input/Bindings.h"
#include "platform/input/CallSite.h"
#include "platform/input/KeyboardState.h"
#include "platform/input/NameTable.h"

#include <array>
#include <bitset>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>

namespace sl {

/// Every connected controller folded into one: a button is held when it is held on any pad,
/// an axis reads the pad that pushes it furthest.
struct PadState {
    std::bitset<kPadButtonCount> buttons;
    std::array<float, kPadAxisCount> axes{};
    bool IsDown(PadButton b) const { return buttons[static_cast<size_t>(b)]; }
    float Axis(PadAxis a) const { return axes[static_cast<size_t>(a)]; }
};

/// How many button and axis names a frame record can hold; names past these (the bindings
/// have far fewer) are not recorded.
inline constexpr int kRecordedButtons = 64;
inline constexpr int kRecordedAxes = 8;

/// Picks names of buttons or axes (the live ones of a replayed frame, the kept ones of a record).
using NameFilter = bool (*)(const std::string& name);

/// What the game could read from the controls in one frame: the buttons held, the axes and
/// the engine keys held, by the layer's slots (a name's slot is fixed once the layer knows the
/// name). Fixed size, so keeping one per frame to play a level again allocates nothing.
struct InputFrame {
    uint64_t held = 0;                       // bit s: the button in slot s is held
    std::array<float, kRecordedAxes> axes{}; // by slot
    std::bitset<kKeyCount> keys;
};

class InputLayer {
public:
    explicit InputLayer(Bindings bindings = Bindings::Defaults());

    const Bindings& GetBindings() const { return m_bindings; }
    /// Replaces the bindings (a player's remapping); a name keeps its slot.
    void SetBindings(Bindings bindings);

    /// Scripted input: a button held from down to up (down and up before the same update
    /// hold it for that one); an axis value that stands until changed
    /// (0 hands the axis back to the devices). A name without a binding still answers, and is
    /// reported once, naming the script's frame when given.
    void ScriptButton(std::string_view name, bool down, std::optional<uint64_t> frame = {});
    void ScriptAxis(std::string_view name, float value, std::optional<uint64_t> frame = {});
    void ClearScript();

    /// Computes this frame's buttons and axes.
    void Update(const KeyboardState& keys, const PadState& pad,
                const std::set<std::string, std::less<>>& touchHeld);

    /// A name that is neither bound nor scripted reads up (or 0), and the first read of it
    /// writes one warning naming it and `where`.
    bool GetButton(std::string_view name, CallSite where = CallSite::Here()) const;
    bool GetButtonDown(std::string_view name, CallSite where = CallSite::Here()) const;
    bool GetButtonUp(std::string_view name, CallSite where = CallSite::Here()) const;
    float GetAxis(std::string_view name, CallSite where = CallSite::Here()) const;

    /// This frame's buttons and axes (the keys are the input system's).
    InputFrame Capture() const;
    /// Replaces this frame's buttons and axes by `frame`'s, but for the names `live` accepts
    /// (none when null), which keep what the devices and the script say; a button went down or
    /// up against the last frame as usual.
    void Override(const InputFrame& frame, NameFilter live = nullptr);

    /// The slots of the buttons whose names `keep` accepts, as a mask of InputFrame::held.
    uint64_t ButtonSlots(NameFilter keep) const;

    /// The names that have a binding or were scripted, for recording.
    std::set<std::string, std::less<>> ButtonNames() const;
    std::set<std::string, std::less<>> AxisNames() const;
    /// How many names there are: names are only ever added, so a count that did not change
    /// means the same names.
    size_t ButtonCount() const { return m_buttons.size(); }
    size_t AxisCount() const { return m_axes.size(); }
    /// Reports once that the keyboard's own axis read (which knows "Horizontal" alone) was
    /// asked for `name`.
    void ReportKeyboardAxis(std::string_view name, CallSite where) const;

private:
    struct ButtonState {
        std::string name;
        std::optional<PressSources> binding; // none for a name only the script uses
        bool held = false, previous = false, scripted = false;
        bool scriptedTap = false; // scripted down since the last update, even if up again
        int slot = -1;
    };
    struct AxisState {
        std::string name;
        std::optional<AxisBinding> binding;
        float value = 0;
        float scripted = 0; // 0: the devices decide
        int slot = -1;
    };
    bool Pressed(const PressSources& s, const KeyboardState& keys, const PadState& pad,
                 const std::set<std::string, std::less<>>& touchHeld) const;
    float PadAxisValue(float raw) const;

    Bindings m_bindings;
    NameTable<ButtonState, PressSources> m_buttons{"button", kRecordedButtons};
    NameTable<AxisState, AxisBinding> m_axes{"axis", kRecordedAxes};
    // Names asked of the keyboard's own axis, reported each once.
    mutable std::set<std::string, std::less<>> m_unknownKeyAxes;
};

} // namespace sl
