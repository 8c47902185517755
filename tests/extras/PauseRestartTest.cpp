// Restart and pause from scripted input on the fixture levels: a restart reloads the level at
// once; the pause freezes the body and the timers while the overlay keeps running, and
// resuming gives the body back its velocity.

#include "extras/ExtrasFixture.h"

#include "audio/SystemAudio.h"
#include "core/SystemTime.h"
#include "platform/audio/AudioClipLibrary.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/time/Clock.h"
#include "player/CharacterMovement.h"

#include <gmock/gmock.h>

namespace sl::test {
namespace {

using Restart = ExtrasScene;

// Plays fixture levels with scripted keys, buttons and axes, then reads the outcome from the event
// trace, the level controls, the clock and the player's body. A press takes effect in the frames
// run after it, so the number of frames following each one is part of the test. Each RestartWay
// holds a function that asks for a restart on the running scene, which lets one test body serve
// the key, the button and the overlay.
struct RestartWay {
    const char* name;
    void (*press)(ExtrasScene&);
};

class RestartBy : public ExtrasScene, public testing::WithParamInterface<RestartWay> {};

TEST_P(RestartBy, ReloadsTheLevelAtOnceWithThePlayerBackAtTheStart) {
    Axis("Horizontal", 1);
    Frames(40);
    // Without this distance the later check for x near 0 would hold even if nothing had restarted.
    ASSERT_GT(ThePlayer()->transform().Position().x, 20) << "the player walked";
    // The stick is let go first, or the reloaded player would walk away from the start before
    // being measured.
    Axis("Horizontal", 0);
    GetParam().press(*this);
    Frames(1);
    // Only a menu that is still open gets more frames; a direct restart must be complete after the
    // single frame above.
    if (controls->IsPaused()) Frames(3); // the overlay's way: select, then activate
    // The first load is counted too, so 2 means exactly one reload.
    EXPECT_EQ(trace.Count("scene", "\"name\":\"Level\""), 2) << "loaded again";
    EXPECT_FALSE(controls->IsPaused());
    EXPECT_FALSE(SystemTime::Paused());
    EXPECT_NEAR(ThePlayer()->transform().Position().x, 0, 1e-3);
    EXPECT_EQ(Time::timeScale(), 1);
    Frames(1);
    EXPECT_TRUE(ThePlayer()->Enabled()) << "the new level runs";
}

// The last argument turns each name into the test's suffix, so names must be unique and hold only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Ways, RestartBy,
    testing::Values(RestartWay{"KeyR", [](ExtrasScene& s) { s.PressKey("R"); }},
                    RestartWay{"Button", [](ExtrasScene& s) { s.Press("Restart"); }},
                    RestartWay{"Overlay",
                               [](ExtrasScene& s) {
                                   // A frame between presses lets the menu open and the selection
                                   // move from Resume to Restart before Jump activates it.
                                   s.Press("Pause");
                                   s.Frames(1);
                                   s.Press("ExpandDown");
                                   s.Frames(1);
                                   s.Press("Jump");
                               }}),
    [](const testing::TestParamInfo<RestartWay>& i) { return std::string(i.param.name); });

using Pause = ExtrasScene;

TEST_F(Pause, FreezesTheBodyAndTheClockWhileTheOverlayRunsAndResumeRestoresTheVelocity) {
    Axis("Horizontal", 1);
    Frames(10); // walking, and falling onto the ground
    PressKey("P");
    Frames(1);
    ASSERT_TRUE(controls->IsPaused());
    ASSERT_TRUE(SystemTime::Paused());
    Rigidbody2D* body = PlayerBody();
    // The snapshot is taken with the pause already on, so position and level time can be compared
    // exactly afterwards. The velocity read here is still the walking one.
    const Vec2 velocity = body->Velocity();
    const Vec3 position = ThePlayer()->transform().Position();
    const double levelTime = engine.GetClock().TimeSinceLevelLoad();
    // A body at rest would make the comparison after resuming prove nothing.
    ASSERT_GT(std::abs(velocity.x), 1) << "moving when paused";

    Frames(60);
    EXPECT_EQ(ThePlayer()->transform().Position(), position);
    EXPECT_EQ(engine.GetClock().TimeSinceLevelLoad(), levelTime) << "no scaled time passes";
    EXPECT_FALSE(ThePlayer()->Enabled());
    EXPECT_FALSE(ThePlayer()->gameObject().GetComponent<CharacterMovement>()->Enabled());

    // The overlay keeps running: it moves its selection and shows it.
    ASSERT_NE(controls->Overlay(), nullptr);
    Press("ExpandDown");
    Frames(1);
    EXPECT_EQ(controls->Selected(), LevelControls::Item::Restart);
    const std::vector<std::string> lines = controls->OverlayLines();
    EXPECT_THAT(lines, testing::Contains("> Restart <"));
    EXPECT_THAT(lines, testing::Contains(testing::StartsWith("Music ")));

    // The horizontal axis has been held at 1 since the start, so the player walks on once this
    // closes the menu.
    Press("Pause");
    Frames(1);
    EXPECT_FALSE(controls->IsPaused());
    EXPECT_FALSE(SystemTime::Paused());
    EXPECT_EQ(controls->Overlay(), nullptr);
    EXPECT_EQ(body->Velocity(), velocity) << "as it was when paused";
    EXPECT_TRUE(ThePlayer()->Enabled());
    Frames(5);
    EXPECT_GT(ThePlayer()->transform().Position().x, position.x) << "walking on";
}

TEST_F(Pause, HoldsTheDeathSequenceUntilResumed) {
    // An ASSERT that fails inside the helper returns only from the helper; this wrapper ends the
    // test as well.
    ASSERT_NO_FATAL_FAILURE(WalkIntoTheHazard());
    Press("Pause");
    Frames(300); // far longer than the death sequence
    EXPECT_EQ(trace.Count("scene", "\"name\":\"Hazard\""), 1) << "no reload while paused";
    EXPECT_TRUE(ThePlayer()->IsDead());
    Press("Pause");
    Frames(300);
    // The count is exact, so a second reload within these 300 frames would fail too.
    EXPECT_EQ(trace.Count("scene", "\"name\":\"Hazard\""), 2) << "the reload after resuming";
}

TEST_F(Pause, LosingFocusPauses) {
    Frames(5);
    engine.SetFocus(false);
    Frames(1);
    EXPECT_TRUE(controls->IsPaused());
    engine.SetFocus(true);
    Frames(5);
    EXPECT_TRUE(controls->IsPaused()) << "regaining focus leaves the choice to the player";
    Press("Jump"); // "Resume" is selected
    Frames(1);
    EXPECT_FALSE(controls->IsPaused());
}

TEST_F(Pause, ASoundPlaysOnThroughThePause) {
    Frames(2);
    const Ref<AudioSource> win = SystemAudio::Play(AudioClipLibrary::Get("sfx/win.wav"), 1, 1,
                                                   false, AudioCue::Sound, nullptr);
    ASSERT_TRUE(win);
    Press("Pause");
    // Thirty frames are long enough to tell a running sound from a frozen one, yet short enough
    // that it has not ended.
    Frames(30);
    ASSERT_TRUE(controls->IsPaused());
    EXPECT_TRUE(win->IsPlaying());
    EXPECT_GT(win->Time(), 0.4f) << "half a second of its one second played";
}

TEST_F(Pause, TheAudioSystemHearsTheFocusThroughThePauseItStarts) {
    Frames(2);
    SystemAudio* audio = SystemAudio::Instance();
    ASSERT_TRUE(audio);
    engine.SetFocus(false);
    Frames(1);
    ASSERT_TRUE(controls->IsPaused());
    EXPECT_FALSE(audio->HasFocus());
    // No frame runs between this call and the checks, so the audio system must learn of the focus
    // from the call itself while the pause still holds.
    engine.SetFocus(true);
    ASSERT_TRUE(controls->IsPaused());
    EXPECT_TRUE(audio->HasFocus()) << "else its upkeep would idle after the unpause";
}

TEST_F(Pause, QuitFromTheOverlayAsksFirstThenAsksTheEngineToQuit) {
    Press("Pause");
    Frames(1);
    Press("ExpandUp"); // from the first line up to the last
    Frames(2);         // down, then up, so that the next press goes down again
    ASSERT_EQ(controls->Selected(), LevelControls::Item::Quit);
    // The first Jump on Quit only changes the line into a question.
    Press("Jump");
    Frames(2);
    EXPECT_FALSE(engine.QuitRequested());
    EXPECT_THAT(controls->OverlayLines(), testing::Contains("> Quit? Space or W again to quit <"));
    // Down wraps from Quit to the first line and the later up wraps back. The Jump after that must
    // ask afresh, so the engine is still not told to quit.
    Press("ExpandDown"); // a move takes the question back
    Frames(2);
    Press("ExpandUp");
    Frames(2);
    Press("Jump");
    Frames(2);
    EXPECT_FALSE(engine.QuitRequested());
    // Second Jump in a row with no move between, which confirms the question.
    Press("Jump");
    Frames(1);
    EXPECT_TRUE(engine.QuitRequested());
}

} // namespace
} // namespace sl::test
