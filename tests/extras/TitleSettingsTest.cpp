// The settings entry on the title: its line names the key in the words of the device in use,
// and Crouch (S, the controller's B), a click or a tap on the line opens the settings, paused,
// over the title; closing them goes back to the title, which then starts as before. The level
// select keeps Crouch for itself. Keys, clicks, taps and the controller come through SDL's
// queue.

#include "extras/ExtrasFixture.h"

#include "extras/SettingsScreen.h"
#include "platform/app/Application.h"
#include "platform/input/EventInjector.h"
#include "platform/render/Canvas.h"
#include "platform/render/TextLabel.h"
#include "platform/save/SaveStore.h"
#include "player/LevelSelect.h"

#include <cstdlib>

namespace sl::test {
namespace {

class TitleSettings : public ExtrasScene {
public:
    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
    }
    TitleSettings() : ExtrasScene(SL_SOURCE_DIR, "Title", true) {
        input.SetWindowSize(Canvas::kWidth, Canvas::kHeight);
        Frames(200); // the title allows the start after 2.8 s
    }
    void Hit(sl::Key key) {
        EventInjector::Key(key, true);
        Frames(1);
        EventInjector::Key(key, false);
        Frames(2);
    }
    void Pad(int pad, PadButton button) {
        EventInjector::PadButton(pad, button, true);
        Frames(1);
        EventInjector::PadButton(pad, button, false);
        Frames(2);
    }
    // The overlay's height y is window row 180 - y (the window is the canvas's size).
    void Click(int x, int y) {
        EventInjector::Mouse(x, 180 - y, true);
        Frames(1);
        EventInjector::Mouse(x, 180 - y, false);
        Frames(2);
    }
    SettingsScreen* Settings() { return engine.GetScene().FindFirst<SettingsScreen>(); }
    std::string Line() {
        for (TextLabel* label : engine.GetScene().FindAll<TextLabel>())
            if (label->gameObject().Name() == "Settings") return label->Text();
        return "(none)";
    }

    TempTree folder;
    SaveStore store{folder.Dir()};
};

TEST_F(TitleSettings, CrouchOrAClickOpensThemAndClosingThemGoesBackToTheTitle) {
    EXPECT_EQ(Line(), "Settings: S");
    Hit(sl::Key::S);
    ASSERT_NE(Settings(), nullptr);
    EXPECT_TRUE(controls->IsPaused());
    EXPECT_EQ(Settings()->Selected(), SettingsScreen::Line::Music);
    Hit(sl::Key::S);
    EXPECT_EQ(Settings(), nullptr);
    EXPECT_FALSE(controls->IsPaused()) << "back to the title, not to the pause menu";
    EXPECT_EQ(controls->Overlay(), nullptr);

    Click(340, -112);
    ASSERT_NE(Settings(), nullptr) << "a click on the line";
    while (Settings()->Selected() != SettingsScreen::Line::Back)
        Hit(sl::Key::Down);
    Hit(sl::Key::Space);
    EXPECT_FALSE(controls->IsPaused());
    EXPECT_EQ(engine.ActiveSceneName(), "Title") << "the press on Back started nothing";

    const int pad = EventInjector::AttachPad();
    ASSERT_GE(pad, 0);
    Frames(2);
    Pad(pad, PadButton::B);
    EXPECT_EQ(Line(), "Settings: (B)");
    ASSERT_NE(Settings(), nullptr) << "the controller's B";
    Pad(pad, PadButton::B);
    EXPECT_EQ(Settings(), nullptr);
    EventInjector::DetachPad(pad);

    EventInjector::Finger(4, 340.0f / Canvas::kWidth, 292.0f / Canvas::kHeight, true);
    Frames(1);
    EventInjector::Finger(4, 340.0f / Canvas::kWidth, 292.0f / Canvas::kHeight, false);
    Frames(2);
    ASSERT_NE(Settings(), nullptr) << "a tap on the line";
    Hit(sl::Key::S);

    Hit(sl::Key::Space);
    EXPECT_EQ(engine.ActiveSceneName(), "Walk") << "the title starts as before";
}

TEST_F(TitleSettings, TheLevelSelectKeepsCrouch) {
    store.RecordFinish(SceneManager::LevelNames().at(0), 5, 1);
    Hit(sl::Key::Space);
    ASSERT_NE(engine.GetScene().FindFirst<LevelSelect>(), nullptr);
    Hit(sl::Key::S);
    EXPECT_EQ(engine.GetScene().FindFirst<LevelSelect>(), nullptr);
    EXPECT_EQ(Settings(), nullptr) << "the press closed the select only";
    Hit(sl::Key::S);
    EXPECT_NE(Settings(), nullptr);
}

} // namespace
} // namespace sl::test
