// Rewind plays the level again from its load with the kept controls and lands on exactly the
// state the player had at the earlier frame (the state hashes agree), unheard and untraced;
// holding Rewind goes back a second per half second held and the level stands still.

#include "extras/ExtrasFixture.h"

#include "body/HUD.h"
#include "core/SystemTime.h"
#include "extras/LevelRewind.h"
#include "platform/input/InputScript.h"

#include <functional>
#include <map>
#include <optional>

namespace sl::test {
namespace {

struct RewindCase {
    const char* name;
    const char* scene;
    const char* script; // in the fixtures' player folder
    int frames;         // played before going back
    std::vector<int> points;
};

class RewindOn : public ExtrasScene, public testing::WithParamInterface<RewindCase> {
public:
    // Plays the case's script, keeping the state hash after each frame by frames since load.
    void Play(int frames) {
        for (int i = 0; i < frames; ++i) {
            input.QueueScript(script.TakeFrame(static_cast<uint64_t>(i + 1)));
            Frames(1);
            hashes[rewind().Frames()] =
                levelOnly ? LevelRewind::LevelHash(engine) : LevelRewind::StateHash(engine);
        }
    }
    LevelRewind& rewind() { return *LevelRewind::Current(); }

    InputScript script;
    std::map<size_t, uint64_t> hashes;
    bool levelOnly = false;
};

TEST_P(RewindOn, ReturnsToTheStateOfTheEarlierFrame) {
    const RewindCase& c = GetParam();
    Load(c.scene);
    hashes[0] = LevelRewind::StateHash(engine);
    script = InputScript::Load(std::string(SL_FIXTURES_DIR "/player/") + c.script);
    Play(c.frames);
    ASSERT_EQ(rewind().Frames(), static_cast<size_t>(c.frames));
    const int sounds = trace.Count("sound");
    const int scenes = trace.Count("scene");
    AudioDevice& device = *modules.audio.Device();
    for (int point : c.points) { // latest first: a rewind forgets the frames after it
        SCOPED_TRACE(point);
        device.SetCapture(true);
        ASSERT_TRUE(rewind().RewindTo(static_cast<size_t>(point)));
        EXPECT_EQ(rewind().Frames(), static_cast<size_t>(point));
        EXPECT_EQ(LevelRewind::StateHash(engine), hashes.at(point));
        for (float sample : device.TakeCaptured())
            ASSERT_EQ(sample, 0.0f) << "the replay is not heard";
        device.SetCapture(false);
    }
    EXPECT_EQ(trace.Count("sound"), sounds) << "nor traced";
    EXPECT_EQ(trace.Count("scene"), scenes);
    EXPECT_EQ(trace.Count("rewind"), static_cast<int>(c.points.size()));
}

INSTANTIATE_TEST_SUITE_P(
    FixtureLevels, RewindOn,
    testing::Values(RewindCase{"CarryTheCake", "Level", "goal.input", 150, {149, 100, 61, 20, 1}},
                    RewindCase{"IntoTheSpikes", "Hazard", "hazard.input", 70, {69, 40, 10, 0}}),
    [](const testing::TestParamInfo<RewindCase>& i) { return std::string(i.param.name); });

// Walking to and fro with a jump now and then, for `frames` frames; `phase` shifts the turns so
// that two plays part ways. The turns fall on the record's marks (every 256 frames), where a
// frame that changed starts an entry of its own.
InputScript BusyPlay(int frames, int phase) {
    std::string text;
    for (int f = 1; f <= frames; ++f) {
        const std::string at = std::to_string(f);
        if (f % 64 == 1) text += at + " axis Horizontal " + ((f / 64 + phase) % 2 ? "-1\n" : "1\n");
        if (f % 150 == 1 + phase * 7) text += at + " down Jump\n";
        if (f % 150 == 5 + phase * 7) text += at + " up Jump\n";
    }
    return InputScript::Parse(text, "busy play");
}

// The record packs the frames in runs and keeps a mark every 256 frames: a long play, cut short
// at and beside the marks and continued on another path, still plays back to the state hash of
// the run that the player had.
TEST_F(RewindOn, AStepBackAfterManyFramesAndAfterABranchLandsOnTheLiveState) {
    static_assert(InputRecord::kMarkEvery == 256);
    Load("Level");
    hashes[0] = LevelRewind::StateHash(engine);
    script = BusyPlay(1100, 0);
    Play(1100);
    for (size_t point : {1099u, 1025u, 1024u}) {
        SCOPED_TRACE(point);
        ASSERT_TRUE(rewind().RewindTo(point));
        EXPECT_EQ(LevelRewind::StateHash(engine), hashes.at(point));
    }
    // From the mark at frame 1024 the player goes another way; the hashes after it are the new
    // path's.
    std::erase_if(hashes, [](const auto& h) { return h.first > 1024; });
    script = BusyPlay(300, 1);
    Play(300);
    ASSERT_EQ(rewind().Frames(), 1324u);
    for (size_t point : {1323u, 1025u, 1024u, 769u, 768u, 767u, 300u}) {
        SCOPED_TRACE(point);
        ASSERT_TRUE(rewind().RewindTo(point));
        EXPECT_EQ(LevelRewind::StateHash(engine), hashes.at(point));
    }
}

using RewindHold = RewindOn;

TEST_F(RewindHold, GoesBackASecondPerHalfSecondHeldAndStandsStillUntilLetGo) {
    // The level stands still while its clock runs on (real time, a time scale of 0): this
    // compares the level's part of the state.
    Load("Level");
    levelOnly = true;
    hashes[0] = LevelRewind::LevelHash(engine);
    script = InputScript::Load(SL_FIXTURES_DIR "/player/goal.input");
    Play(130); // short of the goal
    Key("Backspace", true);
    Frames(1);
    EXPECT_TRUE(rewind().Holding());
    EXPECT_EQ(rewind().Frames(), 70u) << "a second back at once";
    EXPECT_EQ(LevelRewind::LevelHash(engine), hashes.at(70));
    Frames(20);
    EXPECT_EQ(rewind().Frames(), 70u);
    EXPECT_EQ(LevelRewind::LevelHash(engine), hashes.at(70)) << "standing still";
    Frames(10); // half a second held in all
    EXPECT_EQ(rewind().Frames(), 10u);
    EXPECT_EQ(LevelRewind::LevelHash(engine), hashes.at(10));
    Frames(30);
    EXPECT_EQ(rewind().Frames(), 0u) << "down to the level's start";
    EXPECT_EQ(LevelRewind::LevelHash(engine), hashes.at(0));
    Key("Backspace", false);
    Frames(1);
    EXPECT_FALSE(rewind().Holding());
    Axis("Horizontal", 1);
    Frames(30);
    EXPECT_EQ(rewind().Frames(), 30u) << "kept again from the let-go";
    EXPECT_GT(ThePlayer()->transform().Position().x, 5) << "the level continues";
}

// The game's first level opens with a fade from black. A hold lands no earlier than the first
// frame in which the level was in full view, so the picture held is never the black one; a
// press under the fade lets the level play on to there and holds it there.
class RewindUnderTheOpeningFade : public ExtrasScene, public testing::WithParamInterface<int> {
public:
    RewindUnderTheOpeningFade() : ExtrasScene(SL_SOURCE_DIR, "Title") { Load("Walk"); }
    LevelRewind& rewind() { return *LevelRewind::Current(); }
    bool Covered() {
        const HUD* hud = engine.GetScene().FindFirst<HUD>();
        return hud && hud->FadeCovers();
    }
    // A frame, noting the first frame since load in which the level is in full view.
    void Frame() {
        Frames(1);
        if (!inView && !Covered()) inView = rewind().Frames();
    }
    std::optional<size_t> inView;
};

TEST_P(RewindUnderTheOpeningFade, HoldsTheFirstFrameInFullView) {
    ASSERT_TRUE(Covered()) << "the level opens under the fade";
    Axis("Horizontal", 1);
    for (int i = 0; i < GetParam(); ++i)
        Frame();
    Key("Backspace", true);
    for (int i = 0; i < 240; ++i) // four seconds held
        Frame();
    ASSERT_TRUE(inView);
    EXPECT_GT(*inView, 0u);
    EXPECT_TRUE(rewind().Holding());
    EXPECT_EQ(rewind().Frames(), *inView);
    EXPECT_FALSE(Covered());
    Key("Backspace", false);
    Frames(11);
    EXPECT_EQ(rewind().Frames(), *inView + 10) << "and on from there";
}

INSTANTIATE_TEST_SUITE_P(PressedAfterFrames, RewindUnderTheOpeningFade,
                         testing::Values(0, 10, 150));

// The step back runs after the frame that asks for it; when the level controls, and the rewind
// with them, go in that frame, the step goes too.
TEST_F(RewindHold, AStepAskedInTheFrameTheControlsGoIsDropped) {
    Load("Level");
    Axis("Horizontal", 1);
    Frames(90);
    Key("Backspace", true);
    engine.GetScene().Destroy(controls->gameObject());
    Frames(1);
    EXPECT_EQ(LevelControls::Current(), nullptr);
    EXPECT_EQ(trace.Count("rewind"), 0);
    Key("Backspace", false);
    Frames(1);
    EXPECT_GT(ThePlayer()->transform().Position().x, 5) << "the level runs on";
}

// A pause is kept with the frames whichever way it came: the Pause button, a focus loss, or a
// focus loss while "Rewind" was held (the level stood still; the pause comes once it is let
// go).
struct PauseWay {
    const char* name;
    void (*pause)(ExtrasScene&);
    bool levelOnly = false; // the clock ran on through the hold: the level's part of the state
};

class RewindThroughAPause : public ExtrasScene, public testing::WithParamInterface<PauseWay> {
public:
    LevelRewind& rewind() { return *LevelRewind::Current(); }
    uint64_t Hash() {
        return GetParam().levelOnly ? LevelRewind::LevelHash(engine)
                                    : LevelRewind::StateHash(engine);
    }
    std::map<size_t, uint64_t> hashes;
};

TEST_P(RewindThroughAPause, KeepsItAndStartsEachReplayUnpaused) {
    Load("Level");
    Axis("Horizontal", 1);
    Frames(20);
    GetParam().pause(*this);
    Frames(40);
    ASSERT_TRUE(controls->IsPaused());
    hashes[rewind().Frames()] = Hash();
    const size_t pausedAt = rewind().Frames();
    engine.SetFocus(true);
    Press("Pause");
    Frames(40);
    ASSERT_FALSE(controls->IsPaused());
    ASSERT_TRUE(rewind().RewindTo(pausedAt));
    EXPECT_TRUE(controls->IsPaused()) << "the moment was paused";
    EXPECT_EQ(Hash(), hashes.at(pausedAt));
    ASSERT_TRUE(rewind().RewindTo(pausedAt)) << "again, from a paused game";
    EXPECT_TRUE(controls->IsPaused());
    EXPECT_EQ(Hash(), hashes.at(pausedAt));
    ASSERT_TRUE(rewind().RewindTo(10));
    EXPECT_FALSE(controls->IsPaused());
    EXPECT_FALSE(SystemTime::Paused());
}

INSTANTIATE_TEST_SUITE_P(
    Ways, RewindThroughAPause,
    testing::Values(PauseWay{"PauseButton", [](ExtrasScene& s) { s.Press("Pause"); }},
                    PauseWay{"FocusLoss", [](ExtrasScene& s) { s.engine.SetFocus(false); }},
                    PauseWay{"FocusLossWhileHeld",
                             [](ExtrasScene& s) {
                                 s.Frames(60); // a second back lands at 20 frames
                                 s.Key("Backspace", true);
                                 s.Frames(1);
                                 s.engine.SetFocus(false);
                                 s.Frames(20); // short of the next step
                                 ASSERT_EQ(LevelRewind::Current()->Frames(), 20u);
                                 EXPECT_TRUE(LevelRewind::Current()->Holding());
                                 EXPECT_FALSE(s.controls->IsPaused()) << "standing still";
                                 s.Key("Backspace", false);
                             },
                             true}),
    [](const testing::TestParamInfo<PauseWay>& i) { return std::string(i.param.name); });

// A focus loss during a hold asks for a pause; a later step back that lands on a paused moment
// answers it, so once the player resumes no pause is left over.
TEST_F(RewindHold, AFocusLossAnsweredByAPausedMomentLeavesNoPauseAfterTheResume) {
    Load("Level");
    Axis("Horizontal", 1);
    Frames(20);
    Press("Pause");
    Frames(60); // paused from the 21st frame to the 80th
    Press("Pause");
    Frames(70);
    ASSERT_FALSE(controls->IsPaused());
    Key("Backspace", true);
    Frames(1); // a second back: unpaused still
    ASSERT_FALSE(controls->IsPaused());
    engine.SetFocus(false);
    Frames(30); // another second back, into the pause
    ASSERT_TRUE(controls->IsPaused());
    Key("Backspace", false);
    engine.SetFocus(true);
    Frames(2);
    Press("Jump"); // the overlay's Resume
    Frames(5);
    EXPECT_FALSE(controls->IsPaused()) << "resumed for good";
}

// A component of the test's own with level-data fields of several kinds, none of which the
// hash knew by name.
struct Gauge {
    float level = 0;
    static void DescribeFields(FieldSet<Gauge>& s) { s.Add("level", &Gauge::level); }
};

class HashProbe : public Behaviour {
    SL_COMPONENT(HashProbe, Behaviour)
public:
    static void Describe(TypeBuilder<HashProbe>& b) {
        b.Field("amount", &HashProbe::amount)
            .Field("gauges", &HashProbe::gauges)
            .Field("target", &HashProbe::target);
    }
    float amount = 1;
    std::vector<Gauge> gauges{Gauge{}};
    Ref<GameObject> target;
};

using RewindStateHash = RewindOn;

TEST_F(RewindStateHash, SeesADivergenceInAnyLevelDataFieldAndInTheClocksWholeState) {
    Load("Level");
    Frames(5);
    GameObject& other = engine.GetScene().CreateObject("Other");
    auto& probe = engine.GetScene().CreateObject("Probe").AddComponent<HashProbe>();
    Clock& clock = engine.GetClock();
    const Clock::State saved = clock.Save();
    auto withClock = [&](auto change) {
        return [&clock, saved, change] {
            Clock::State s = saved;
            change(s);
            clock.Restore(s);
        };
    };
    struct Case {
        const char* what;
        std::function<void()> diverge, undo;
    };
    const std::vector<Case> cases = {
        {"a float field", [&] { probe.amount = 1.5f; }, [&] { probe.amount = 1; }},
        {"a record in a list", [&] { probe.gauges[0].level = 2; },
         [&] { probe.gauges[0].level = 0; }},
        {"a list's length", [&] { probe.gauges.emplace_back(); }, [&] { probe.gauges.pop_back(); }},
        {"a reference", [&] { probe.target = &other; }, [&] { probe.target.Reset(); }},
        {"the clock's step accumulator", withClock([](Clock::State& s) { s.accumulator += 1e-3; }),
         [&] { clock.Restore(saved); }},
        {"the time scale", withClock([](Clock::State& s) { s.timeScale = 0.5f; }),
         [&] { clock.Restore(saved); }},
        {"the smoothed frame times", withClock([](Clock::State& s) { s.recent[7] += 1; }),
         [&] { clock.Restore(saved); }},
    };
    const uint64_t before = LevelRewind::StateHash(engine);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.diverge();
        EXPECT_NE(LevelRewind::StateHash(engine), before);
        c.undo();
        EXPECT_EQ(LevelRewind::StateHash(engine), before);
    }
}

} // namespace
} // namespace sl::test
