#pragma once
// The engine's own keyboard state, apart from the input layer: held keys, keys that went down
// this frame, and the keyboard's one axis, "Horizontal" (Left/A -1, Right/D +1).

#include "platform/input/CallSite.h"
#include "platform/input/Key.h"

#include <string_view>

namespace sl {

class Keyboard {
public:
    static bool IsDown(Key key);
    static bool GetKeyDown(Key key);
    static bool GetKeyUp(Key key);
    /// "Horizontal"; any other name reads 0 and is reported once, with the caller's place.
    static float GetAxis(std::string_view name, CallSite where = CallSite::Here());
};

} // namespace sl
