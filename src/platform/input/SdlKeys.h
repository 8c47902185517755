#pragma once
// Private to the engine layer: engine keys and controller parts as SDL knows them.

#include "platform/input/Key.h"
#include "platform/input/PadControl.h"

#include <SDL.h>

#include <optional>

namespace sl {

std::optional<Key> KeyFromScancode(SDL_Scancode code);
SDL_Scancode ScancodeOf(Key key);
SDL_GameControllerButton SdlButtonOf(PadButton button);
/// None for a button the engine does not know.
std::optional<PadButton> PadButtonFromSdl(Uint8 button);
SDL_GameControllerAxis SdlAxisOf(PadAxis axis);

} // namespace sl
