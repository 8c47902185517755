// The controls from real devices, fed through SDL's event queue: the keyboard's P, the
// controller's Start, Back and left shoulder, the on-screen buttons at the top right, and the
// window losing focus.

#include "extras/ExtrasFixture.h"

#include "platform/input/EventInjector.h"
#include "platform/render/Canvas.h"

#include <cstdlib>

namespace sl::test {
namespace {

class DeviceControls : public ExtrasScene {
public:
    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
    }
    DeviceControls() : ExtrasScene(SL_FIXTURES_DIR "/player/project", "Level", true) {
        input.SetWindowSize(Canvas::kWidth, Canvas::kHeight);
    }
    // A finger down, for a frame, on the centre of the on-screen button `name`.
    void Touch(const std::string& name) {
        for (const TouchButton& b : input.Layer().GetBindings().touch)
            if (b.name == name) {
                const float x = (b.rect.x + b.rect.width / 2) / Canvas::kWidth;
                const float y = (b.rect.y + b.rect.height / 2) / Canvas::kHeight;
                EventInjector::Finger(7, x, y, true);
                Frames(1);
                EventInjector::Finger(7, x, y, false);
                Frames(1);
                return;
            }
        ADD_FAILURE() << "no on-screen button " << name;
    }
    void Pad(PadButton button) {
        EventInjector::PadButton(pad, button, true);
        Frames(1);
        EventInjector::PadButton(pad, button, false);
        Frames(1);
    }
    int pad = -1;
};

TEST_F(DeviceControls, PauseFromTheKeyTheControllerTheScreenAndFocus) {
    EventInjector::Key(Key::P, true);
    Frames(1);
    EventInjector::Key(Key::P, false);
    Frames(1);
    EXPECT_TRUE(controls->IsPaused()) << "P";
    Touch("Pause");
    EXPECT_FALSE(controls->IsPaused()) << "the on-screen button";
    pad = EventInjector::AttachPad();
    ASSERT_GE(pad, 0);
    Frames(1);
    Pad(PadButton::Start);
    EXPECT_TRUE(controls->IsPaused()) << "Start";
    Pad(PadButton::Start);
    EXPECT_FALSE(controls->IsPaused());
    EventInjector::DetachPad(pad);
    EventInjector::FocusLost();
    Frames(1);
    EXPECT_TRUE(controls->IsPaused()) << "focus lost";
}

TEST_F(DeviceControls, RestartAndRewindFromTheControllerAndTheScreen) {
    Axis("Horizontal", 1);
    Frames(90);
    Touch("Restart");
    EXPECT_EQ(trace.Count("scene", "\"name\":\"Level\""), 2) << "the on-screen button";
    pad = EventInjector::AttachPad();
    ASSERT_GE(pad, 0);
    Frames(30);
    Pad(PadButton::Back);
    EXPECT_EQ(trace.Count("scene", "\"name\":\"Level\""), 3) << "Back";
    Frames(90);
    Pad(PadButton::LeftShoulder);
    EXPECT_EQ(trace.Count("rewind"), 1) << "the left shoulder";
    Frames(5);
    Touch("Rewind");
    EXPECT_EQ(trace.Count("rewind"), 2) << "the on-screen button";
    EventInjector::DetachPad(pad);
}

} // namespace
} // namespace sl::test
