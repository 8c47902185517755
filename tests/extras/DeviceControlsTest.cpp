// The controls from real devices, fed through SDL's event queue: the keyboard's P, the
// controller's Start, Back and left shoulder, the on-screen buttons at the top right, and the
// window losing focus.

#include "extras/ExtrasFixture.h"

#include "platform/input/EventInjector.h"

namespace sl::test {
namespace {

class DeviceControls : public LiveExtrasScene {
public:
    DeviceControls() : LiveExtrasScene(SL_FIXTURES_DIR "/player/project", "Level", 1) {}
    int pad = -1;
};

// Each step starts from the state the one before left: P pauses, the touch resumes, Start pauses
// and resumes, so the focus loss meets a running level.
TEST_F(DeviceControls, PauseFromTheKeyTheControllerTheScreenAndFocus) {
    press.Key(Key::P);
    EXPECT_TRUE(controls->IsPaused()) << "P";
    Touch("Pause");
    EXPECT_FALSE(controls->IsPaused()) << "the on-screen button";
    pad = EventInjector::AttachPad();
    ASSERT_GE(pad, 0);
    // A frame runs between attaching and the first press, so the input system can take in the new
    // pad.
    Frames(1);
    press.Pad(pad, PadButton::Start);
    EXPECT_TRUE(controls->IsPaused()) << "Start";
    press.Pad(pad, PadButton::Start);
    EXPECT_FALSE(controls->IsPaused());
    EventInjector::DetachPad(pad);
    EventInjector::FocusLost();
    // FocusLost runs no frame of its own, unlike the presses made through `press`, so this one
    // reads the event.
    Frames(1);
    EXPECT_TRUE(controls->IsPaused()) << "focus lost";
}

TEST_F(DeviceControls, RestartAndRewindFromTheControllerAndTheScreen) {
    Axis("Horizontal", 1);
    Frames(90);
    Touch("Restart");
    // The trace also holds the fixture's own load: 1 from the constructor, 2 after this touch, 3
    // after Back.
    EXPECT_EQ(trace.Count("scene", "\"name\":\"Level\""), 2) << "the on-screen button";
    pad = EventInjector::AttachPad();
    ASSERT_GE(pad, 0);
    Frames(30);
    press.Pad(pad, PadButton::Back);
    EXPECT_EQ(trace.Count("scene", "\"name\":\"Level\""), 3) << "Back";
    Frames(90);
    press.Pad(pad, PadButton::LeftShoulder);
    EXPECT_EQ(trace.Count("rewind"), 1) << "the left shoulder";
    Frames(5);
    Touch("Rewind");
    EXPECT_EQ(trace.Count("rewind"), 2) << "the on-screen button";
    EventInjector::DetachPad(pad);
}

TEST_F(DeviceControls, APressMadeWhileTheRewindPlaysTheLevelAgainCountsInTheNextFrame) {
    Axis("Horizontal", 1);
    Frames(90);
    // Down and up are queued with no frame between, so the frames RewindTo replays are the first
    // that could swallow the press.
    EventInjector::Key(Key::P, true);
    EventInjector::Key(Key::P, false);
    ASSERT_TRUE(LevelRewind::Current()->RewindTo(30));
    Frames(1);
    EXPECT_TRUE(controls->IsPaused()) << "the replayed frames left the press in the queue";
}

} // namespace
} // namespace sl::test
