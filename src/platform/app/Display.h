#pragma once
// The game window's display settings, read and changed from anywhere; without a window (a
// headless run) nothing changes and the defaults read back.

namespace sl {

class Display {
public:
    static bool HasWindow();
    static bool Fullscreen();
    static void SetFullscreen(bool on);
    /// Whole-number scaling of the canvas, or "fit" when false.
    static bool WholeSteps();
    static void SetWholeSteps(bool whole);
};

} // namespace sl
