#pragma once
// The game's controls, read from anywhere: named buttons and axes of the input layer of the
// running game. Without one every button reads up and every axis 0. A name that no binding
// knows reads up (or 0) too, and its first read is reported with the caller's file and line.

#include "platform/input/Bindings.h"
#include "platform/input/CallSite.h"
#include "platform/input/InputDevice.h"
#include "platform/math/Vec.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sl {

class Input {
public:
    static float GetAxis(std::string_view name, CallSite where = CallSite::Here());
    static bool GetButton(std::string_view name, CallSite where = CallSite::Here());
    static bool GetButtonDown(std::string_view name, CallSite where = CallSite::Here());
    static bool GetButtonUp(std::string_view name, CallSite where = CallSite::Here());
    /// Where a finger or the mouse went down this frame (see InputSystem::PointerPressed).
    static std::optional<Vec2> PointerPressed();
    /// The device used last (the keyboard without an input layer).
    static InputDevice DeviceInUse();
    /// The words naming a button or axis for the device in use, from the bindings in force
    /// (the defaults without an input layer); nothing for an unknown name.
    static std::optional<std::string> ControlWords(std::string_view name);
    /// Changes each time the bindings in force do (a player's remapping).
    static int BindingsVersion();
    /// The on-screen buttons drawn over the game now; null when none are.
    static const std::vector<TouchButton>* TouchButtonsInSight();
};

} // namespace sl
