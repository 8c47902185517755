#pragma once
// Remapping controls: the controls a player may give other keys and controller buttons (each
// button of the bindings and each side of each axis), who holds a key or button already, and
// the player's choices laid over the bindings. The on-screen buttons are not remapped.

#include "platform/input/Bindings.h"

#include <optional>
#include <string>
#include <vector>

namespace sl {

/// A button of the bindings, or one side of an axis.
struct ControlId {
    std::string name;
    int side = 0; // 0 for a button; -1 or +1 for that side of the axis `name`
    bool operator==(const ControlId&) const = default;
    /// "Jump", or "Horizontal -" and "Horizontal +".
    std::string Label() const;
};

/// The keys and controller buttons a player chose for one control.
struct RemappedControl {
    ControlId control;
    std::vector<Key> keys;
    std::vector<PadButton> pad;
    bool operator==(const RemappedControl&) const = default;
};

/// Every control of `b`: its buttons, then both sides of each axis, by name.
std::vector<ControlId> RemappableControls(const Bindings& b);
/// What presses `control` in `b`, or nullptr when `b` has no such control.
const PressSources* SourcesOf(const Bindings& b, const ControlId& control);
PressSources* SourcesOf(Bindings& b, const ControlId& control);
/// The control other than `except` that `key` (or `button`) presses in `b`, if any.
std::optional<ControlId> KeyOwner(const Bindings& b, Key key, const ControlId& except);
std::optional<ControlId> PadOwner(const Bindings& b, PadButton button, const ControlId& except);
/// `base` with each choice's keys and controller buttons in place of its control's (the
/// on-screen buttons stay). A choice for a control `base` lacks is skipped with one warning
/// line naming `where`.
Bindings ApplyRemapped(Bindings base, const std::vector<RemappedControl>& choices,
                       const std::string& where);
/// Keeps in `choices` what presses `control` in `now`; drops the choice where that is what
/// `defaults` say.
void RecordChoice(std::vector<RemappedControl>& choices, const Bindings& now,
                  const Bindings& defaults, const ControlId& control);

} // namespace sl
