#pragma once
// Presses through SDL's event queue, as a player makes them: down for one frame, then up and a
// few frames more, run by the test's own frame step. For tests whose input system reads the
// live devices (fed by EventInjector).

#include "platform/input/Bindings.h"
#include "platform/input/Key.h"
#include "platform/input/PadControl.h"

#include <functional>
#include <string>

namespace sl::test {

class DevicePresses {
public:
    /// SDL's dummy video and audio drivers, unless the environment names others; before SDL
    /// starts (in a suite's SetUpTestSuite).
    static void UseDummyDrivers();

    /// `frames(n)` runs n frames; `after` of them run after each release.
    DevicePresses(std::function<void(int)> frames, int after);

    void Key(sl::Key key) const;
    void Pad(int pad, PadButton button) const;
    /// A finger at a window point given as 0..1 of its width and height.
    void Finger(float x, float y) const;
    /// A finger on the centre of the on-screen button `name` of `bindings`, in a window of the
    /// canvas's size; a test failure when there is no such button.
    void Touch(const Bindings& bindings, const std::string& name) const;
    /// The left mouse button at a window pixel.
    void Click(int x, int y) const;

private:
    void Hold(const std::function<void(bool down)>& press) const;

    std::function<void(int)> m_frames;
    int m_after;
};

} // namespace sl::test
