/*
 * Checks waits that end after a scaled time, at the end of a frame or at a physics step, and how a
 * game pause holds them up. A wait is a sequence with a handle; the tests run engine frames and
 * watch when the handle stops running. The waits started without a host depend on SystemTime: the
 * first one creates it, but a SystemTime that was destroyed is not made again.
 */
#include "core/Wait.h"
#include "core/SystemTime.h"
#include "core/eLayers.h"
#include "support/EngineFixture.h"

using namespace sl;
using sl::test::EngineFixture;

namespace {

class Waits : public EngineFixture {
protected:

    // Frames run until `h` ends (at most `limit`).
    int FramesUntilDone(const SequenceHandle& h, int limit = 1000) {
        int n = 0;
        while (h.IsRunning() && n < limit) {
            Frames(1);
            ++n;
        }
        return n;
    }
};

} // namespace

TEST_F(Waits, NoTimeEndsAtOnceAndCreatesSystemTimeWhenAllowed) {
    EXPECT_FALSE(Wait::ForTime(0).IsRunning());
    EXPECT_FALSE(Wait::ForTime(-1).IsRunning());
    EXPECT_TRUE(SystemTime::HasInstance()) << "the first wait created a SystemTime";
    EXPECT_EQ(SystemTime::Get()->gameObject().Name(), "SystemTime");
}

TEST_F(Waits, TimeCountsScaledFrames) {
    // Frame times add up in floats: a frame either way is the same wait.
    EXPECT_NEAR(FramesUntilDone(Wait::ForTime(0.5f)), 30, 1);
    SystemTime::SlowMoBegin("slow", 0.5f);
    Frames(1); // the multiplier applies from the next update
    // One scaled second at half speed takes two real ones, which is 120 frames at 60 a second.
    EXPECT_NEAR(FramesUntilDone(Wait::ForTime(1.0f)), 120, 1) << "about two real seconds";
}

TEST_F(Waits, PausedFramesDoNotCountExceptOnTheGuiLayer) {
    GameObject& gui = scene.CreateObject("Gui");
    gui.SetLayer(eGUI);
    auto& guiHost = gui.AddComponent<sl::test::Probe>();
    const SequenceHandle world = Wait::ForTime(1.0f);
    const SequenceHandle overlay = Wait::WaitForTime(guiHost, 1.0f);
    const SequenceHandle onHost = Wait::WaitForTime(host, 1.0f);
    Frames(30);
    SystemTime::PauseGame();
    Frames(180); // three paused seconds
    EXPECT_FALSE(overlay.IsRunning()) << "the GUI layer ignores the pause";
    EXPECT_TRUE(world.IsRunning());
    EXPECT_TRUE(onHost.IsRunning());
    SystemTime::UnPauseGame();
    // 30 frames before the pause and 29 after it make 59 of the 60 needed; the next two pass the
    // mark.
    Frames(29);
    EXPECT_TRUE(world.IsRunning());
    Frames(2);
    EXPECT_FALSE(world.IsRunning());
    EXPECT_FALSE(onHost.IsRunning());
}

TEST_F(Waits, EndOfFrameAndPhysicsStepWaitWhilePaused) {
    // Creates the SystemTime first, so that the pause has one to act on.
    SystemTime::Get();
    SystemTime::PauseGame();
    const SequenceHandle frame = Wait::ForEndOfFrame();
    const SequenceHandle step = Wait::ForPhysicsStep();
    const SequenceHandle noPause = host.StartSequence(Wait::SequenceWaitForEndOfFrameNoPause());
    Frames(5);
    EXPECT_TRUE(frame.IsRunning());
    EXPECT_TRUE(step.IsRunning());
    EXPECT_FALSE(noPause.IsRunning());
    SystemTime::UnPauseGame();
    Frames(1);
    EXPECT_FALSE(frame.IsRunning());
    EXPECT_FALSE(step.IsRunning());
}

TEST_F(Waits, WithoutLazyCreationThereIsNothingToWaitOn) {
    SystemTime& st = scene.CreateObject("ST").AddComponent<SystemTime>();
    scene.Destroy(st.gameObject());
    Frames(1);
    // The destroyed SystemTime is not replaced, so the call gives back a handle that has already
    // ended.
    const SequenceHandle h = Wait::ForTime(1);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_FALSE(SystemTime::HasInstance());
}
