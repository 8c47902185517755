/*
 * Translates between the engine's key and pad enums and SDL's scancodes, buttons and axes. Three
 * compile-time tables are indexed by the engine enum's value, so going to SDL is one array read.
 * Coming back is a search through the same table that stops at the first equal entry, so each
 * pairing is written down once.
 */
#include "platform/input/SdlKeys.h"

#include <array>

namespace sl {
namespace {

// Each pair is placed by the key's own value, so the order of the lines below is free. A key
// without a line would keep the zero entry, SDL_SCANCODE_UNKNOWN.
constexpr std::array<SDL_Scancode, kKeyCount> kScancodes = [] {
    std::array<SDL_Scancode, kKeyCount> t{};
    auto set = [&t](Key k, SDL_Scancode s) { t[static_cast<size_t>(k)] = s; };
    set(Key::Escape, SDL_SCANCODE_ESCAPE);
    set(Key::Space, SDL_SCANCODE_SPACE);
    set(Key::Return, SDL_SCANCODE_RETURN);
    set(Key::Tab, SDL_SCANCODE_TAB);
    set(Key::Backspace, SDL_SCANCODE_BACKSPACE);
    set(Key::Left, SDL_SCANCODE_LEFT);
    set(Key::Right, SDL_SCANCODE_RIGHT);
    set(Key::Up, SDL_SCANCODE_UP);
    set(Key::Down, SDL_SCANCODE_DOWN);
    set(Key::LeftShift, SDL_SCANCODE_LSHIFT);
    set(Key::RightShift, SDL_SCANCODE_RSHIFT);
    set(Key::LeftCtrl, SDL_SCANCODE_LCTRL);
    set(Key::RightCtrl, SDL_SCANCODE_RCTRL);
    set(Key::LeftAlt, SDL_SCANCODE_LALT);
    set(Key::RightAlt, SDL_SCANCODE_RALT);
    // Relies on both enums listing the letters in a row: i = 2 pairs Key::A + 2 with
    // SDL_SCANCODE_C.
    for (int i = 0; i < 26; ++i)
        set(static_cast<Key>(static_cast<int>(Key::A) + i),
            static_cast<SDL_Scancode>(SDL_SCANCODE_A + i));
    set(Key::Num0, SDL_SCANCODE_0);
    // SDL places 0 after 9, so zero is set alone above and i = 3 pairs Num0 + 3 with
    // SDL_SCANCODE_1 + 2, which is SDL_SCANCODE_3.
    for (int i = 1; i < 10; ++i)
        set(static_cast<Key>(static_cast<int>(Key::Num0) + i),
            static_cast<SDL_Scancode>(SDL_SCANCODE_1 + i - 1));
    for (int i = 0; i < 12; ++i)
        set(static_cast<Key>(static_cast<int>(Key::F1) + i),
            static_cast<SDL_Scancode>(SDL_SCANCODE_F1 + i));
    set(Key::Minus, SDL_SCANCODE_MINUS);
    set(Key::Equals, SDL_SCANCODE_EQUALS);
    set(Key::KeypadMinus, SDL_SCANCODE_KP_MINUS);
    set(Key::KeypadPlus, SDL_SCANCODE_KP_PLUS);
    return t;
}();

// Filled by position: entry n answers for the PadButton of value n, so a reordered enum needs the
// same reordering here.
constexpr std::array<SDL_GameControllerButton, kPadButtonCount> kButtons = {
    SDL_CONTROLLER_BUTTON_A,
    SDL_CONTROLLER_BUTTON_B,
    SDL_CONTROLLER_BUTTON_X,
    SDL_CONTROLLER_BUTTON_Y,
    SDL_CONTROLLER_BUTTON_BACK,
    SDL_CONTROLLER_BUTTON_GUIDE,
    SDL_CONTROLLER_BUTTON_START,
    SDL_CONTROLLER_BUTTON_LEFTSTICK,
    SDL_CONTROLLER_BUTTON_RIGHTSTICK,
    SDL_CONTROLLER_BUTTON_LEFTSHOULDER,
    SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
    SDL_CONTROLLER_BUTTON_DPAD_UP,
    SDL_CONTROLLER_BUTTON_DPAD_DOWN,
    SDL_CONTROLLER_BUTTON_DPAD_LEFT,
    SDL_CONTROLLER_BUTTON_DPAD_RIGHT};

// By position too, following the values of PadAxis.
constexpr std::array<SDL_GameControllerAxis, kPadAxisCount> kAxes = {
    SDL_CONTROLLER_AXIS_LEFTX,  SDL_CONTROLLER_AXIS_LEFTY,       SDL_CONTROLLER_AXIS_RIGHTX,
    SDL_CONTROLLER_AXIS_RIGHTY, SDL_CONTROLLER_AXIS_TRIGGERLEFT, SDL_CONTROLLER_AXIS_TRIGGERRIGHT};

} // namespace

std::optional<Key> KeyFromScancode(SDL_Scancode code) {
    for (size_t i = 0; i < kScancodes.size(); ++i)
        if (kScancodes[i] == code) return static_cast<Key>(i);
    return std::nullopt;
}

// The index is not checked, so the key's value must be below kKeyCount.
SDL_Scancode ScancodeOf(Key key) {
    return kScancodes[static_cast<size_t>(key)];
}

SDL_GameControllerButton SdlButtonOf(PadButton button) {
    return kButtons[static_cast<size_t>(button)];
}

std::optional<PadButton> PadButtonFromSdl(Uint8 button) {
    for (size_t i = 0; i < kButtons.size(); ++i)
        if (kButtons[i] == button) return static_cast<PadButton>(i);
    // SDL buttons without an entry, such as paddles, end here.
    return std::nullopt;
}

SDL_GameControllerAxis SdlAxisOf(PadAxis axis) {
    return kAxes[static_cast<size_t>(axis)];
}

} // namespace sl
