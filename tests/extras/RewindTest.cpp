// Rewind plays the level again from its load with the kept controls and lands on exactly the
// state the player had at the earlier frame (the state hashes agree), unheard and untraced;
// holding Rewind goes back a second per half second held and the level stands still.

#include "extras/ExtrasFixture.h"

#include "core/SystemTime.h"
#include "extras/LevelRewind.h"
#include "platform/input/InputScript.h"

#include <map>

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
            hashes[rewind().Frames()] = LevelRewind::StateHash(engine.GetScene());
        }
    }
    LevelRewind& rewind() { return *LevelRewind::Current(); }

    InputScript script;
    std::map<size_t, uint64_t> hashes;
};

TEST_P(RewindOn, ReturnsToTheStateOfTheEarlierFrame) {
    const RewindCase& c = GetParam();
    Load(c.scene);
    hashes[0] = LevelRewind::StateHash(engine.GetScene());
    script = InputScript::Load(std::string(SL_FIXTURES_DIR "/player/") + c.script);
    Play(c.frames);
    ASSERT_EQ(rewind().Frames(), static_cast<size_t>(c.frames));
    const int sounds = trace.Count("sound");
    const int scenes = trace.Count("scene");
    AudioDevice& device = *audioModule->Device();
    for (int point : c.points) { // latest first: a rewind forgets the frames after it
        SCOPED_TRACE(point);
        device.SetCapture(true);
        ASSERT_TRUE(rewind().RewindTo(static_cast<size_t>(point)));
        EXPECT_EQ(rewind().Frames(), static_cast<size_t>(point));
        EXPECT_EQ(LevelRewind::StateHash(engine.GetScene()), hashes.at(point));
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

using RewindHold = RewindOn;

TEST_F(RewindHold, GoesBackASecondPerHalfSecondHeldAndStandsStillUntilLetGo) {
    Load("Level");
    hashes[0] = LevelRewind::StateHash(engine.GetScene());
    script = InputScript::Load(SL_FIXTURES_DIR "/player/goal.input");
    Play(150);
    Key("Backspace", true);
    Frames(1);
    EXPECT_TRUE(rewind().Holding());
    EXPECT_EQ(rewind().Frames(), 90u) << "a second back at once";
    EXPECT_EQ(LevelRewind::StateHash(engine.GetScene()), hashes.at(90));
    Frames(20);
    EXPECT_EQ(rewind().Frames(), 90u);
    EXPECT_EQ(LevelRewind::StateHash(engine.GetScene()), hashes.at(90)) << "standing still";
    Frames(10); // half a second held in all
    EXPECT_EQ(rewind().Frames(), 30u);
    EXPECT_EQ(LevelRewind::StateHash(engine.GetScene()), hashes.at(30));
    Frames(60);
    EXPECT_EQ(rewind().Frames(), 0u) << "down to the level's start";
    EXPECT_EQ(LevelRewind::StateHash(engine.GetScene()), hashes.at(0));
    Key("Backspace", false);
    Frames(1);
    EXPECT_FALSE(rewind().Holding());
    Axis("Horizontal", 1);
    Frames(30);
    EXPECT_EQ(rewind().Frames(), 30u) << "kept again from the let-go";
    EXPECT_GT(ThePlayer()->transform().Position().x, 5) << "the level continues";
}

TEST_F(RewindHold, KeepsThePausesOfTheLevelAndStartsEachReplayUnpaused) {
    Load("Level");
    Axis("Horizontal", 1);
    Frames(20);
    Press("Pause");
    Frames(40);
    hashes[rewind().Frames()] = LevelRewind::StateHash(engine.GetScene());
    const size_t pausedAt = rewind().Frames();
    Press("Pause");
    Frames(40);
    ASSERT_FALSE(controls->IsPaused());
    ASSERT_TRUE(rewind().RewindTo(pausedAt));
    EXPECT_TRUE(controls->IsPaused()) << "the moment was paused";
    EXPECT_EQ(LevelRewind::StateHash(engine.GetScene()), hashes.at(pausedAt));
    ASSERT_TRUE(rewind().RewindTo(pausedAt)) << "again, from a paused game";
    EXPECT_TRUE(controls->IsPaused());
    EXPECT_EQ(LevelRewind::StateHash(engine.GetScene()), hashes.at(pausedAt));
    ASSERT_TRUE(rewind().RewindTo(10));
    EXPECT_FALSE(controls->IsPaused());
    EXPECT_FALSE(SystemTime::Paused());
}

} // namespace
} // namespace sl::test
