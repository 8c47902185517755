/*
 * Turns a key, pad, finger or mouse press into a down and an up event with frames run between
 * them. The public presses wrap an injector call in a lambda for Hold, which fixes the order:
 * down, one frame, up, then the trailing frames. Touch first looks up a button's centre and goes
 * on through Finger.
 */
#include "support/DevicePresses.h"

#include "platform/input/EventInjector.h"
#include "platform/render/Canvas.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>

namespace sl::test {
namespace {

constexpr int64_t kFinger = 7;

} // namespace

void DevicePresses::UseDummyDrivers() {
    // The final 0 keeps a value that the environment already has.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
}

DevicePresses::DevicePresses(std::function<void(int)> frames, int after)
    : m_frames(std::move(frames)), m_after(after) {}

void DevicePresses::Hold(const std::function<void(bool down)>& press) const {
    press(true);
    m_frames(1);
    press(false);
    m_frames(m_after);
}

void DevicePresses::Key(sl::Key key) const {
    Hold([key](bool down) { EventInjector::Key(key, down); });
}

void DevicePresses::Pad(int pad, PadButton button) const {
    Hold([pad, button](bool down) { EventInjector::PadButton(pad, button, down); });
}

void DevicePresses::Finger(float x, float y) const {
    Hold([x, y](bool down) { EventInjector::Finger(kFinger, x, y, down); });
}

void DevicePresses::Touch(const Bindings& bindings, const std::string& name) const {
    for (const TouchButton& b : bindings.touch)
        if (b.name == name) {
            // The centre is in canvas units; dividing by the canvas size gives Finger its 0..1
            // point.
            Finger((b.rect.x + b.rect.width / 2) / Canvas::kWidth,
                   (b.rect.y + b.rect.height / 2) / Canvas::kHeight);
            return;
        }
    ADD_FAILURE() << "no on-screen button " << name;
}

void DevicePresses::Click(int x, int y) const {
    Hold([x, y](bool down) { EventInjector::Mouse(x, y, down); });
}

} // namespace sl::test
