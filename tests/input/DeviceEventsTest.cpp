// The input system fed through SDL's event queue: keys, focus, fingers and the mouse through
// the letterbox, and a virtual game controller plugged in and out.

#include "platform/app/Engine.h"
#include "platform/input/EventInjector.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/input/Keyboard.h"

#include <gtest/gtest.h>

#include "support/DevicePresses.h"

#include <functional>

namespace sl {
namespace {

class DeviceEvents : public testing::Test {
protected:
    static void SetUpTestSuite() { test::DevicePresses::UseDummyDrivers(); }
    DeviceEvents() {
        // A 1280 x 1024 window shows the canvas doubled (1280 x 720) between bars of 152.
        input.SetWindowSize(1280, 1024);
        engine.AddModule(input);
    }
    ~DeviceEvents() override { engine.RemoveModule(input); }

    void Frame() { engine.RunFrame(1.0 / 60.0); }
    // A window point (as a 0..1 fraction) over a canvas pixel.
    static float WinX(float canvasX) { return canvasX * 2 / 1280; }
    static float WinY(float canvasY) { return (152 + canvasY * 2) / 1024; }

    Engine engine;
    Engine::Scope scope{engine}; // calls from outside the frames reach this engine
    InputSystem input{engine, Bindings::Defaults(), true};
};

TEST_F(DeviceEvents, KeysIgnoreRepeatAndFocusLossReleasesThem) {
    EventInjector::Key(Key::Space, true);
    EventInjector::Key(Key::Left, true);
    Frame();
    EXPECT_TRUE(Input::GetButtonDown("Jump"));
    EXPECT_TRUE(Keyboard::GetKeyDown(Key::Left));
    EXPECT_EQ(Keyboard::GetAxis("Horizontal"), -1);
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0); // Left expands; A and D walk
    EventInjector::Key(Key::Space, true, true); // key repeat
    Frame();
    EXPECT_TRUE(Input::GetButton("Jump"));
    EXPECT_FALSE(Input::GetButtonDown("Jump"));
    EventInjector::FocusLost();
    Frame();
    EXPECT_FALSE(engine.HasFocus());
    EXPECT_FALSE(Input::GetButton("Jump"));
    EXPECT_FALSE(Keyboard::IsDown(Key::Left));
    EventInjector::Key(Key::Escape, true);
    Frame();
    EXPECT_TRUE(Keyboard::IsDown(Key::Escape));
}

TEST_F(DeviceEvents, FingersHitTouchButtonsThroughTheLetterbox) {
    // Default buttons: Left at canvas (12, 296) 52 x 52, Jump at (576, 296).
    EventInjector::Finger(1, WinX(30), WinY(320), true);
    EventInjector::Finger(2, WinX(600), WinY(320), true);
    Frame();
    EXPECT_EQ(Input::GetAxis("Horizontal"), -1);
    EXPECT_TRUE(Input::GetButtonDown("Jump"));
    EventInjector::FingerMove(1, WinX(100), WinY(320)); // slides onto Right
    EventInjector::Finger(2, WinX(600), WinY(320), false);
    Frame();
    EXPECT_EQ(Input::GetAxis("Horizontal"), 1);
    EXPECT_FALSE(Input::GetButton("Jump"));
    // Below the canvas, in the bar: canvas y would be past 360.
    EventInjector::FingerMove(1, WinX(100), 1000.0f / 1024);
    Frame();
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0);
}

TEST_F(DeviceEvents, MouseCountsButTouchSynthesisedMouseDoesNot) {
    const int x = 600 * 2, y = 152 + 320 * 2;
    EventInjector::TouchMouse(x, y, true);
    Frame();
    EXPECT_FALSE(Input::GetButton("Jump"));
    EventInjector::Mouse(x, y, true);
    Frame();
    EXPECT_TRUE(Input::GetButtonDown("Jump"));
    EventInjector::Mouse(x, y, false);
    Frame();
    EXPECT_FALSE(Input::GetButton("Jump"));
}

TEST_F(DeviceEvents, VirtualControllerHotPlugDeadZoneAndTouchButtonsHide) {
    const int pad = EventInjector::AttachPad();
    ASSERT_GE(pad, 0);
    Frame();
    // The controllers start with the second frame and find the pad plugged in before.
    EXPECT_EQ(input.ControllerCount(), 0);
    Frame();
    EXPECT_EQ(input.ControllerCount(), 1);
    EXPECT_TRUE(input.TouchButtonsVisible());
    EventInjector::PadButton(pad, PadButton::A, true);
    EventInjector::PadAxis(pad, PadAxis::LeftX, 0.1f); // inside the dead zone
    Frame();
    EXPECT_TRUE(Input::GetButtonDown("Jump"));
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0);
    EXPECT_FALSE(input.TouchButtonsVisible());
    EventInjector::PadAxis(pad, PadAxis::LeftX, -1);
    Frame();
    EXPECT_NEAR(Input::GetAxis("Horizontal"), -1, 1e-3);
    EventInjector::Finger(3, WinX(300), WinY(100), true); // a touch shows them again
    Frame();
    EXPECT_TRUE(input.TouchButtonsVisible());
    EventInjector::DetachPad(pad);
    Frame();
    EXPECT_EQ(input.ControllerCount(), 0);
    EXPECT_FALSE(Input::GetButton("Jump"));
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0);
    const int again = EventInjector::AttachPad(); // plugged in while the game runs
    Frame();
    EXPECT_EQ(input.ControllerCount(), 1);
    EventInjector::DetachPad(again);
}

// A press let go again before the next frame (a fast key, a phone's touch button) is held for
// that frame and up at the next.
TEST_F(DeviceEvents, APressLetGoBetweenTwoFramesIsOnePress) {
    const int pad = EventInjector::AttachPad();
    ASSERT_GE(pad, 0);
    Frame();
    Frame(); // the controllers start
    ASSERT_EQ(input.ControllerCount(), 1);
    const int mouseX = 600 * 2, mouseY = 152 + 320 * 2; // on the Jump touch button
    struct Case {
        const char* what;
        std::function<void(bool)> press;
    } cases[] = {
        {"key", [](bool down) { EventInjector::Key(Key::Space, down); }},
        {"finger", [](bool down) { EventInjector::Finger(4, WinX(600), WinY(320), down); }},
        {"mouse", [&](bool down) { EventInjector::Mouse(mouseX, mouseY, down); }},
        {"controller", [pad](bool down) { EventInjector::PadButton(pad, PadButton::A, down); }},
    };
    for (const Case& c : cases) {
        c.press(true);
        c.press(false);
        Frame();
        EXPECT_TRUE(Input::GetButtonDown("Jump")) << c.what;
        EXPECT_FALSE(input.PointerPressed()) << c.what << ": a press on a touch button, no click";
        Frame();
        EXPECT_TRUE(Input::GetButtonUp("Jump")) << c.what;
        Frame();
        EXPECT_FALSE(Input::GetButton("Jump")) << c.what;
    }
    EventInjector::DetachPad(pad);
}

TEST_F(DeviceEvents, QuitEventAsksTheEngineToQuit) {
    EventInjector::Quit();
    Frame();
    EXPECT_TRUE(engine.QuitRequested());
}

} // namespace
} // namespace sl
