// The title screen: its sound hooks, "Jump" starting the game only once the animation has
// allowed it, and Escape held past 1.5 s quitting, with the hint shown while it is held.

#include "player/PlayerFixture.h"

#include "core/EscapeQuit.h"
#include "platform/app/Application.h"
#include "player/Splash.h"

using namespace sl;

namespace {

// Runs the title screen inside the test process, with the splash and the escape handling on one
// object. The hint is an object of its own, so it can be hidden while both keep running.
class Title : public sl::test::PlayerScene {
protected:
    Title() {
        GameObject& o = scene.CreateObject("Splash");
        hint = &scene.CreateObject("HoldEscToQuit");
        splash = &o.AddComponent<Splash>();
        splash->m_nextScene = "Next";
        escape = &o.AddComponent<EscapeQuit>();
        escape->m_hint = hint;
        splash->m_soundTolvane = &MakeCue("Studio");
        splash->m_soundTitle = &MakeCue("Title");
        splash->m_soundTextIn = &MakeCue("TextIn");
        splash->m_soundTextOut = &MakeCue("TextOut");
    }
    // Counts in the trace, so it stays true once "Next" has been loaded.
    bool Loaded() { return trace.Count("scene", "\"name\":\"Next\"") > 0; }
    Splash* splash = nullptr;
    EscapeQuit* escape = nullptr;
    GameObject* hint = nullptr;
};

TEST_F(Title, TheAnimationHooksPlayTheirSounds) {
    Frames(1);
    // The hooks are sent by name, the string standing in for a call, so renaming a handler breaks
    // this only at run time.
    for (const char* hook : {"PlayAudioTolvane", "PlayAudioTitle", "PlayTextIn", "PlayTextOut"})
        splash->gameObject().SendMessage(hook);
    Frames(1);
    for (const char* cue : {"Studio", "Title", "TextIn", "TextOut"})
        EXPECT_EQ(Plays(cue), 1) << cue;
}

TEST_F(Title, JumpStartsTheGameOnlyOnceTheTitleAllowsIt) {
    Down("Jump");
    Frames(1);
    // The release makes the later Down a new press instead of a key still held.
    Up("Jump");
    Frames(1);
    splash->gameObject().SendMessage("SetCanStart");
    Frames(5);
    EXPECT_FALSE(Loaded()) << "the early press is not remembered";
    EXPECT_EQ(Notifications("ShowStartGame"), 0);

    Down("Jump");
    Frames(1);
    EXPECT_EQ(Notifications("ShowStartGame"), 1);
    EXPECT_TRUE(Loaded());
    // The marker is an object of the next scene, so its presence shows that the scene's content
    // was built.
    EXPECT_NE(scene.FindObject("NextLevelMarker"), nullptr);
}

TEST_F(Title, AStartTowardsAnUnknownSceneStaysOnTheTitle) {
    splash->m_nextScene = "Nowhere";
    splash->SetCanStart();
    Down("Jump");
    Frames(2);
    // The notification goes out even though the load then fails.
    EXPECT_EQ(Notifications("ShowStartGame"), 1);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Start");
    EXPECT_EQ(scene.FindFirst<Splash>(), splash);
}

TEST_F(Title, EscapeHeldPastOneAndAHalfSecondsQuitsAndABreakStartsTheCountAgain) {
    constexpr double kQuarter = 0.25; // exact in binary: six of them are exactly 1.5 s
    Frames(1);
    EXPECT_FALSE(hint->ActiveSelf());
    Key("Escape", true);
    // 5 * 0.25 = 1.25 s, short of quitting but long enough to show the hint.
    Frames(5, kQuarter);
    EXPECT_TRUE(hint->ActiveSelf());
    Key("Escape", false);
    Frames(1, kQuarter);
    EXPECT_FALSE(hint->ActiveSelf());
    EXPECT_EQ(escape->HeldFor(), 0);

    Key("Escape", true);
    // Had the earlier 1.25 s still counted, the total would pass 1.5 s on the second of these
    // frames.
    Frames(6, kQuarter);
    EXPECT_EQ(escape->HeldFor(), 1.5f);
    EXPECT_FALSE(engine.QuitRequested()) << "1.5 s exactly is not enough";
    // The seventh quarter makes 1.75 s, the first value above the limit.
    Frames(1, kQuarter);
    EXPECT_TRUE(engine.QuitRequested());
}

} // namespace
