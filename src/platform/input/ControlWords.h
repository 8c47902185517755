#pragma once
// The words that name a control of the input layer for one kind of device, from the bindings
// in force: keyboard keys ("Space or W", "A / D"), controller buttons and sticks ("(A)",
// "d-pad up", "the left stick") or on-screen buttons by their labels ("the ^ button").

#include "platform/input/Bindings.h"
#include "platform/input/ControlRemap.h"
#include "platform/input/InputDevice.h"

#include <optional>
#include <string>
#include <string_view>

namespace sl {

/// The words for button or axis `control`; its own name when nothing on that device presses
/// it, and nothing for a name that is neither a button nor an axis.
std::optional<std::string> ControlWords(const Bindings& bindings, std::string_view control,
                                        InputDevice device);
/// The words for what `sources` holds on that device ("Space or W"); empty for nothing.
std::string PressWords(const Bindings& bindings, const PressSources& sources, InputDevice device);
/// The words for what presses one remappable control on that device: a button's presses, or
/// one side of an axis's, on a controller the stick pushed that way first ("left stick left
/// or (X)"); empty for nothing, and for a control the bindings lack.
std::string RemapWords(const Bindings& bindings, const ControlId& control, InputDevice device);
std::string KeyWords(Key key);
std::string PadWords(PadButton button);

} // namespace sl
