// The end of a level and the controls that go back in time: once the goal is reached the win
// stands (neither Rewind nor Restart takes it back, and the next level loads as it would
// have), while a death can be rewound until its level loads again.

#include "extras/ExtrasFixture.h"

#include "extras/LevelRewind.h"
#include "platform/input/InputScript.h"

namespace sl::test {
namespace {

struct PressAfterTheGoal {
    const char* name;
    void (*press)(ExtrasScene&);
    bool aFrameEarly; // pressed in the frame that reaches the goal
};

class TheWin : public ExtrasScene, public testing::WithParamInterface<PressAfterTheGoal> {
public:
    // Plays the fixture level's way to the goal from a fresh load, for at most `frames`
    // frames or until the player has won; returns the frames played.
    int PlayToTheGoal(int frames) {
        Load("Level");
        InputScript script = InputScript::Load(SL_FIXTURES_DIR "/player/goal.input");
        int played = 0;
        while (played < frames && !ThePlayer()->HasWon()) {
            input.QueueScript(script.TakeFrame(static_cast<uint64_t>(++played)));
            Frames(1);
        }
        return played;
    }
};

TEST_P(TheWin, StandsAndTheNextLevelLoads) {
    const int toTheGoal = PlayToTheGoal(600);
    ASSERT_TRUE(ThePlayer()->HasWon());
    const bool early = GetParam().aFrameEarly;
    if (early) { // back to the frame before, whose controls the next frame replays
        ASSERT_TRUE(LevelRewind::Current()->RewindTo(static_cast<size_t>(toTheGoal - 1)));
        ASSERT_FALSE(ThePlayer()->HasWon());
    }
    GetParam().press(*this);
    Frames(180); // the win's sequence: its sound of a second and the fade
    EXPECT_EQ(trace.Count("rewind"), early ? 1 : 0) << "no step back";
    EXPECT_EQ(trace.Count("scene", "\"name\":\"Level\""), 2) << "no restart";
    EXPECT_EQ(trace.Count("scene", "\"name\":\"Next\""), 1) << "the next level loads";
}

INSTANTIATE_TEST_SUITE_P(
    Presses, TheWin,
    testing::Values(PressAfterTheGoal{"RewindHeld",
                                      [](ExtrasScene& s) { s.Key("Backspace", true); }, false},
                    PressAfterTheGoal{"RewindInTheGoalsFrame",
                                      [](ExtrasScene& s) { s.Key("Backspace", true); }, true},
                    PressAfterTheGoal{"Restart", [](ExtrasScene& s) { s.PressKey("R"); }, false},
                    PressAfterTheGoal{"RestartFromThePause",
                                      [](ExtrasScene& s) {
                                          s.Press("Pause");
                                          s.Frames(1);
                                          s.Press("ExpandDown");
                                          s.Frames(1);
                                          s.Press("Jump");
                                      },
                                      false}),
    [](const testing::TestParamInfo<PressAfterTheGoal>& i) { return std::string(i.param.name); });

using TheDeath = ExtrasScene;

TEST_F(TheDeath, CanBeRewoundUntilItsLevelLoadsAgain) {
    ASSERT_NO_FATAL_FAILURE(WalkIntoTheHazard());
    Frames(20); // into the death's sequence
    Key("Backspace", true);
    Frames(1);
    EXPECT_FALSE(ThePlayer()->IsDead()) << "a second back, before the spikes";
    Frames(120);
    Key("Backspace", false);
    Frames(120);
    EXPECT_FALSE(ThePlayer()->IsDead());
    EXPECT_EQ(trace.Count("scene", "\"name\":\"Hazard\""), 1) << "the death's reload undone";
}

} // namespace
} // namespace sl::test
