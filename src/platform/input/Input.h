#pragma once
// The game's controls, read from anywhere: named buttons and axes of the input layer of the
// running game. Without one every button reads up and every axis 0.

#include <string_view>

namespace sl {

class Input {
public:
    static float GetAxis(std::string_view name);
    static bool GetButton(std::string_view name);
    static bool GetButtonDown(std::string_view name);
    static bool GetButtonUp(std::string_view name);
};

} // namespace sl
