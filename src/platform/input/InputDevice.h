#pragma once
// The kind of device the player used last, for texts that name the controls in its words.

namespace sl {

enum class InputDevice { Keyboard, Controller, Touch };

} // namespace sl
