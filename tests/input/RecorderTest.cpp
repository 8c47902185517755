// Recording live play: what devices did becomes a script that, replayed without devices,
// gives the same input layer frame by frame; the file is written as the frames go.

#include "platform/app/Engine.h"
#include "platform/input/EventInjector.h"
#include "platform/input/InputRecorder.h"
#include "platform/input/InputSystem.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

namespace sl {
namespace {

using testing::HasSubstr;

// Plays eight frames with injected events while a recorder listens, then feeds the recorded text
// to a second engine that has its devices turned off. Take reads the same few values after each
// frame of both runs, and the two lists must match. The events cover a button, an axis, a plain
// key and a loss of focus.
struct Snapshot {
    bool jump, jumpDown, escape;
    float horizontal;
    // Floats are compared exactly, so the recorded text must carry enough digits to restore the
    // axis value unchanged.
    bool operator==(const Snapshot&) const = default;
};

Snapshot Take(const InputSystem& s) {
    return {s.Layer().GetButton("Jump"), s.Layer().GetButtonDown("Jump"),
            s.Keys().IsDown(Key::Escape), s.Layer().GetAxis("Horizontal")};
}

TEST(InputRecorder, LivePlayReplaysToTheSameLayerState) {
    // The last 0 keeps a driver already set in the environment.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    std::vector<Snapshot> live, replayed;
    std::string text;
    std::ostringstream written;
    {
        Engine engine;
        InputSystem input(engine, Bindings::Defaults(), true);
        InputRecorder recorder(engine, input, &written);
        engine.AddModule(input);
        engine.AddModule(recorder);
        const int pad = EventInjector::AttachPad();
        ASSERT_GE(pad, 0);
        // Frames count from 1, as in the script's lines. An event is queued before RunFrame so
        // that it belongs to the frame of that number.
        for (int frame = 1; frame <= 8; ++frame) {
            if (frame == 2) EventInjector::Key(Key::Space, true);
            if (frame == 3) EventInjector::PadAxis(pad, PadAxis::LeftX, 0.625f);
            if (frame == 4) EventInjector::Key(Key::Escape, true);
            if (frame == 5) EventInjector::Key(Key::Space, false);
            if (frame == 6) EventInjector::PadAxis(pad, PadAxis::LeftX, 0);
            if (frame == 7) EventInjector::FocusLost();
            engine.RunFrame(1.0 / 60);
            live.push_back(Take(input));
            // The stream must already hold this frame's lines when RunFrame returns, not only at
            // the end of the recording.
            if (frame == 2) {
                EXPECT_EQ(written.str(), "2 key Space down\n2 down Jump\n");
            }
        }
        EventInjector::DetachPad(pad);
        text = recorder.Text();
        engine.RemoveModule(recorder);
        engine.RemoveModule(input);
    }
    EXPECT_THAT(text, HasSubstr("2 key Space down\n2 down Jump\n"));
    EXPECT_THAT(text, HasSubstr("3 axis Horizontal 0.49")); // 0.625 past the dead zone
    EXPECT_THAT(text, HasSubstr("7 focus off\n7 key Escape up\n"));
    EXPECT_EQ(written.str(), text);

    InputScript script = InputScript::Parse(text, "recorded.input");
    Engine engine;
    InputSystem input(engine, Bindings::Defaults(), false);
    engine.AddModule(input);
    for (uint64_t frame = 1; frame <= 8; ++frame) {
        // Queued before the frame runs, so the lines for frame 2 act in frame 2 as they did live.
        input.QueueScript(script.TakeFrame(frame));
        engine.RunFrame(1.0 / 60);
        replayed.push_back(Take(input));
    }
    engine.RemoveModule(input);
    EXPECT_EQ(replayed, live);
}

} // namespace
} // namespace sl
