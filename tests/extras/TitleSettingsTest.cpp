// The settings entry on the title: its line names the key in the words of the device in use,
// and Crouch (S, the controller's B), a click or a tap on the line opens the settings, paused,
// over the title; closing them goes back to the title, which then starts as before. The level
// select keeps Crouch for itself. Keys, clicks, taps and the controller come through SDL's
// queue.

#include "extras/ExtrasFixture.h"

#include "extras/ControlsScreen.h"
#include "extras/SettingsScreen.h"
#include "platform/app/Application.h"
#include "platform/input/EventInjector.h"
#include "platform/render/Canvas.h"
#include "platform/render/TextLabel.h"
#include "platform/save/SaveStore.h"
#include "player/LevelSelect.h"

namespace sl::test {
namespace {

class TitleSettings : public LiveTitle {
public:
    TitleSettings() : LiveTitle(2) { WaitForTheTitle(); }
    // The overlay's height y is window row 180 - y (the window is the canvas's size).
    void Click(int x, int y) { press.Click(x, 180 - y); }
    SettingsScreen* Settings() { return engine.GetScene().FindFirst<SettingsScreen>(); }
    std::string Line(const std::string& name = "Settings") {
        for (TextLabel* label : engine.GetScene().FindAll<TextLabel>())
            if (label->gameObject().Name() == name) return label->Text();
        return "(none)";
    }
    // Whether each of the title's logo and lines (the start and the settings lines) is in sight.
    std::vector<bool> TitleLines() {
        std::vector<bool> shown;
        for (const auto& o : engine.GetScene().Objects())
            if (const GameObject* parent = o->Parent(); parent && parent->Name() == "Splash")
                if (o->Name() != "EscHint") shown.push_back(o->ActiveInHierarchy());
        return shown;
    }

    TempTree folder;
    SaveStore store{engine, folder.Dir()};
};

TEST_F(TitleSettings, CrouchOrAClickOpensThemAndClosingThemGoesBackToTheTitle) {
    EXPECT_EQ(Line(), "Settings: S");
    EXPECT_EQ(Line("Press"), "Press Space or W to start");
    press.Key(sl::Key::S);
    ASSERT_NE(Settings(), nullptr);
    EXPECT_TRUE(controls->IsPaused());
    EXPECT_EQ(Settings()->Selected(), SettingsScreen::Line::Music);
    press.Key(sl::Key::S);
    EXPECT_EQ(Settings(), nullptr);
    EXPECT_FALSE(controls->IsPaused()) << "back to the title, not to the pause menu";
    EXPECT_EQ(controls->Overlay(), nullptr);

    Click(340, -112);
    ASSERT_NE(Settings(), nullptr) << "a click on the line";
    while (Settings()->Selected() != SettingsScreen::Line::Back)
        press.Key(sl::Key::Down);
    press.Key(sl::Key::Space);
    EXPECT_FALSE(controls->IsPaused());
    EXPECT_EQ(engine.ActiveSceneName(), "Title") << "the press on Back started nothing";

    const int pad = EventInjector::AttachPad();
    ASSERT_GE(pad, 0);
    Frames(2);
    press.Pad(pad, PadButton::B);
    ASSERT_NE(Settings(), nullptr) << "the controller's B";
    press.Pad(pad, PadButton::B);
    EXPECT_EQ(Settings(), nullptr);
    EXPECT_EQ(Line(), "Settings: (B)") << "back in sight, in the controller's words";
    EXPECT_EQ(Line("Press"), "Press (A) to start");
    EventInjector::DetachPad(pad);

    press.Finger(340.0f / Canvas::kWidth, 292.0f / Canvas::kHeight);
    ASSERT_NE(Settings(), nullptr) << "a tap on the line";
    press.Key(sl::Key::S);

    press.Key(sl::Key::Space);
    EXPECT_EQ(engine.ActiveSceneName(), "Walk") << "the title starts as before";
}

TEST_F(TitleSettings, TheLevelSelectKeepsCrouch) {
    store.RecordFinish(SceneManager::LevelNames().at(0), 5, 1);
    press.Key(sl::Key::Space);
    ASSERT_NE(engine.GetScene().FindFirst<LevelSelect>(), nullptr);
    press.Key(sl::Key::S);
    EXPECT_EQ(engine.GetScene().FindFirst<LevelSelect>(), nullptr);
    EXPECT_EQ(Settings(), nullptr) << "the press closed the select only";
    press.Key(sl::Key::S);
    EXPECT_NE(Settings(), nullptr);
}

// Every screen over the title sits on a veil with the title's logo and lines hidden, so they do
// not run through its rows; they are back once the last screen closes.
TEST_F(TitleSettings, TheTitlesLinesHideUnderEveryScreenUntilTheLastCloses) {
    const std::vector<bool> shown(4, true), hidden(4, false);
    EXPECT_EQ(TitleLines(), shown);
    press.Key(sl::Key::S);
    ASSERT_NE(Settings(), nullptr);
    EXPECT_EQ(TitleLines(), hidden) << "under the settings";
    while (Settings()->Selected() != SettingsScreen::Line::Controls)
        press.Key(sl::Key::Down);
    press.Key(sl::Key::Space);
    ASSERT_NE(engine.GetScene().FindFirst<ControlsScreen>(), nullptr);
    EXPECT_EQ(TitleLines(), hidden) << "under the controls";
    press.Key(sl::Key::S);
    press.Key(sl::Key::S);
    ASSERT_EQ(Settings(), nullptr);
    EXPECT_EQ(TitleLines(), shown) << "after the settings";

    store.RecordFinish(SceneManager::LevelNames().at(0), 5, 1);
    press.Key(sl::Key::Space);
    ASSERT_NE(engine.GetScene().FindFirst<LevelSelect>(), nullptr);
    EXPECT_EQ(TitleLines(), hidden) << "under the level select";
    press.Key(sl::Key::P);
    ASSERT_TRUE(controls->IsPaused());
    press.Key(sl::Key::S); // closes the select under the pause menu
    ASSERT_EQ(engine.GetScene().FindFirst<LevelSelect>(), nullptr);
    EXPECT_EQ(TitleLines(), hidden) << "the pause menu is still up";
    press.Key(sl::Key::P);
    ASSERT_FALSE(controls->IsPaused());
    EXPECT_EQ(TitleLines(), shown) << "after the last screen";
}

} // namespace
} // namespace sl::test
