#pragma once
// Feeds the input system through SDL's own event queue, as a real device would: key presses,
// fingers, the mouse and virtual game controllers. For tests and tools; needs an input system
// with live devices.

#include "platform/input/Key.h"
#include "platform/input/PadControl.h"

#include <cstdint>
#include <string>

namespace sl {

class EventInjector {
public:
    static void Key(Key key, bool down, bool repeat = false);
    /// A finger at a point of the window given as 0..1 of its width and height.
    static void Finger(int64_t finger, float x, float y, bool down);
    static void FingerMove(int64_t finger, float x, float y);
    /// The left mouse button at a window pixel.
    static void Mouse(int x, int y, bool down);
    /// The same, as a touch screen synthesises it (which the input layer ignores).
    static void TouchMouse(int x, int y, bool down);
    static void FocusLost();
    static void Quit();

    /// Attaches a virtual controller; returns its handle, or -1 with the SDL error logged.
    static int AttachPad();
    static void DetachPad(int pad);
    /// The controller's GUID as SDL's mapping files write it (without the name's checksum).
    static std::string PadGuid(int pad);
    static void PadButton(int pad, PadButton button, bool down);
    /// `value` in -1..1, in our convention (stick y positive upwards).
    static void PadAxis(int pad, PadAxis axis, float value);
};

} // namespace sl
