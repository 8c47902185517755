#pragma once
// The physics layer numbers of the game. 0 to 7 are the engine's own.

namespace sl {

enum eLayers {
    eDefault = 0,
    eTransparentFX = 1,
    eIgnoreRaycast = 2,
    eBuiltin3 = 3,
    eWater = 4,
    eGUI = 5,
    eBuiltin6 = 6,
    eBuiltin7 = 7,
    eGround = 8,
    ePlayer = 9,
    eCarryable = 10,
    eTrigger = 11,
    eNoPause = 12,
};

} // namespace sl
