#pragma once
// The keys the engine knows by name ("Escape", "Left", "Space", "A", "F1", ...), as scripts,
// bindings and game code name them.

#include <optional>
#include <string_view>

namespace sl {

// clang-format off
enum class Key {
    Escape, Space, Return, Tab, Backspace, Left, Right, Up, Down,
    LeftShift, RightShift, LeftCtrl, RightCtrl, LeftAlt, RightAlt,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Minus, Equals, KeypadMinus, KeypadPlus,
    Count
};
// clang-format on

inline constexpr int kKeyCount = static_cast<int>(Key::Count);

std::optional<Key> KeyFromName(std::string_view name);
std::string_view KeyName(Key key);

} // namespace sl
