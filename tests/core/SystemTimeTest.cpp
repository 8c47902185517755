/*
 * Checks slow motion, pausing and period crossing, mostly against a running engine. Slow-motion
 * requests are kept by name, and the smallest one sets the clock's time scale, with the fixed step
 * scaled alike. Pausing is counted: the first call switches off components and stops bodies
 * outside the GUI and no-pause layers, and the matching last call restores them. The fixture adds
 * one SystemTime and gathers log lines, so tests can check both the state and the messages.
 */
#include "core/SystemTime.h"
#include "core/ExtentionsPause.h"
#include "core/eLayers.h"
#include "platform/base/Log.h"
#include "platform/render/Renderer.h"
#include "support/ClockScope.h"
#include "support/EngineFixture.h"

#include <gmock/gmock.h>

using namespace sl;
using sl::test::EngineFixture;
using sl::test::Probe;
using testing::ElementsAre;
using testing::HasSubstr;

namespace {

class HiddenWhenDisabled : public Renderer {
    SL_COMPONENT(HiddenWhenDisabled, Renderer)
};

// Hides the object's renderer when disabled, as a fading sprite might.
class HidesOnDisable : public Behaviour {
    SL_COMPONENT(HidesOnDisable, Behaviour)
public:
    void OnDisable() override {
        if (auto* r = GetComponent<Renderer>()) r->SetEnabled(false);
    }
};

class GameTime : public EngineFixture {
protected:
    SystemTime* st = nullptr;
    std::vector<std::string> logLines;

    void SetUp() override {
        // Set before the component is added, which keeps this step as m_timeFixedOriginal and
        // scales from it.
        engine.GetClock().SetFixedDeltaTime(0.02f);
        st = &scene.CreateObject("SystemTime").AddComponent<SystemTime>();
        // The sink holds a pointer to this fixture, so TearDown must take it out before the
        // fixture goes.
        Log::SetSink([this](LogLevel level, std::string_view text) {
            logLines.push_back(std::string(ToString(level)) + " " + std::string(text));
        });
        Frames(1);
    }
    void TearDown() override {
        Log::SetSink({});
        Log::SetDebugBuild(false);
    }
};

} // namespace

TEST_F(GameTime, SmallestRequestWinsAndFixedStepFollows) {
    EXPECT_FLOAT_EQ(st->m_timeFixedOriginal, 0.02f);
    SystemTime::SlowMoBegin("a", 0.5f);
    // A duration of 0 is not an instant expiry: the request is still in force after the frame, and
    // 0.02 * 0.25 gives the step of 0.005.
    SystemTime::SlowMoBegin("b", 0.25f, 0);
    SystemTime::SlowMoBegin("fast", 2.0f);
    Frames(1);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.25f);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.005f);
    SystemTime::SlowMoEnd("b");
    SystemTime::SlowMoEnd("nobody");
    Frames(1);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f);
    // Clearing takes effect at once, with no frame run before the checks.
    SystemTime::SlowMoClear();
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
}

TEST_F(GameTime, TimedRequestsRunOutInRealTime) {
    SystemTime::SlowMoBegin("hit", 0.1f, 1.0f);
    // At 60 frames a second, 59 frames fall just short of the real second and two more pass it,
    // though scaled time has moved by only about a tenth.
    Frames(59);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.1f);
    Frames(2);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f) << "one real second later";
    EXPECT_TRUE(st->m_timeScaleMultipliers.empty());
}

TEST_F(GameTime, NestedPauseFreezesUntilTheLastUnpause) {
    Probe& moving = scene.CreateObject("Moving").AddComponent<Probe>();
    Rigidbody3D& body = moving.gameObject().AddComponent<Rigidbody3D>();
    // The body gets a velocity so the test can see that it has the same one again after the pause.
    body.SetVelocity({1, 2, 0});
    Probe& gui = scene.CreateObject("Gui").AddComponent<Probe>();
    gui.gameObject().SetLayer(eGUI);
    Probe& noPause = scene.CreateObject("NoPause").AddComponent<Probe>();
    noPause.gameObject().SetLayer(eNoPause);
    Probe& inactive = scene.CreateObject("Inactive").AddComponent<Probe>();
    inactive.gameObject().SetActive(false);

    SystemTime::PauseGame();
    SystemTime::PauseGame();
    EXPECT_TRUE(SystemTime::Paused());
    EXPECT_FALSE(moving.Enabled());
    EXPECT_FALSE(st->Enabled()) << "the pause switches SystemTime off too";
    EXPECT_TRUE(body.IsKinematic());
    EXPECT_TRUE(gui.Enabled());
    EXPECT_TRUE(noPause.Enabled());
    EXPECT_EQ(st->m_pausedComponents.size(), 3u) << "Host, SystemTime, Moving; recorded once";

    SystemTime::UnPauseGame();
    EXPECT_TRUE(SystemTime::Paused());
    EXPECT_FALSE(moving.Enabled());
    SystemTime::UnPauseGame();
    EXPECT_FALSE(SystemTime::Paused());
    EXPECT_TRUE(moving.Enabled());
    EXPECT_FALSE(body.IsKinematic());
    EXPECT_EQ(body.Velocity(), Vec3(1, 2, 0));
    EXPECT_TRUE(inactive.Enabled());
    inactive.gameObject().SetActive(true);
    EXPECT_TRUE(inactive.Enabled()) << "inactive objects are left as they were";
    EXPECT_THAT(logLines, ElementsAre("info UnPaused: 1", "info UnPaused: 0"));
}

TEST_F(GameTime, PauseKeepsDrawnObjectsDrawn) {
    GameObject& o = scene.CreateObject("Sprite");
    Renderer& r = o.AddComponent<HiddenWhenDisabled>();
    o.AddComponent<HidesOnDisable>();
    // Pausing disables HidesOnDisable, whose OnDisable switches the renderer off; the pause must
    // not let that side effect stand.
    SystemTime::PauseGame();
    EXPECT_TRUE(r.Enabled());
    SystemTime::UnPauseGame();
}

TEST_F(GameTime, UnmatchedUnpauseLogsAndLeavesTheCountNegative) {
    Log::SetDebugBuild(true);
    SystemTime::UnPauseGame();
    SystemTime::PauseGame();
    // The count runs -1, 0, -1: this pause only cancels the unmatched call, and Paused is true
    // after the next one because -1 is not 0.
    EXPECT_EQ(st->m_pauseRefCount, 0);
    SystemTime::UnPauseGame();
    EXPECT_TRUE(SystemTime::Paused()) << "the count is not repaired";
    EXPECT_THAT(logLines,
                ElementsAre("error Pause ref count mismatch", "info UnPaused: -1", "info Paused: 0",
                            "error Pause ref count mismatch", "info UnPaused: -1"));
}

TEST_F(GameTime, PausedPerObject) {
    GameObject& gui = scene.CreateObject("Gui");
    gui.SetLayer(eGUI);
    GameObject& world = scene.CreateObject("World");
    EXPECT_FALSE(ExtentionsPause::Paused(world));
    SystemTime::PauseGame();
    EXPECT_TRUE(ExtentionsPause::Paused(world));
    EXPECT_FALSE(ExtentionsPause::Paused(gui));
    SystemTime::UnPauseGame();
    engine.GetClock().SetTimeScale(0);
    EXPECT_TRUE(ExtentionsPause::Paused(gui)) << "a stopped clock pauses everything";
}

TEST(TimePassed, CrossingAMultipleOfThePeriod) {
    struct Case {
        double before, dt;
        float period;
        bool passed;
    };
    for (const Case& c : {Case{1.99, 0.02, 1, true}, Case{2.03, 0.02, 1, false},
                          Case{0.0, 0.02, 1, false}, Case{0.49, 0.02, 0.25f, true}}) {
        Clock clock({1.0f / 60, 10});
        const sl::test::ClockScope current{clock};
        // One frame first moves the clock to the starting time. A period counts as passed when a
        // multiple of it lies between the last frame's time and this one: 1.99 to 2.01 crosses 2,
        // and 0.49 to 0.51 crosses 0.5.
        if (c.before > 0) clock.BeginFrame(c.before);
        clock.BeginFrame(c.dt);
        EXPECT_EQ(SystemTime::TimePassed(c.period), c.passed) << "t=" << c.before + c.dt;
    }
}
