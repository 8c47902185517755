// The settings screen from the pause menu: it takes the menu's place, changes a volume and the
// touch-button mode at once and saves them, and goes back to the menu.

#include "extras/ExtrasFixture.h"
#include "extras/RowsApart.h"

#include "audio/SystemAudio.h"
#include "extras/SettingsScreen.h"
#include "platform/render/TextLabel.h"
#include "platform/save/SaveFile.h"
#include "platform/save/SaveStore.h"

#include <gmock/gmock.h>

namespace sl::test {
namespace {

class Settings : public ExtrasScene {
public:
    // The two frames after the press let the menus answer before the next step looks at them.
    void Tap(const std::string& button) {
        Press(button);
        Frames(2);
    }
    // Looked up afresh on each call, since the screen comes and goes; null when none is open.
    SettingsScreen* Screen() { return engine.GetScene().FindFirst<SettingsScreen>(); }
    // Declared before the store that is given its path, so the store is destroyed first.
    TempTree folder;
    SaveStore store{engine, folder.Dir()};
};

TEST_F(Settings, ChangesApplyAtOnceAreSavedAndBackReturnsToTheMenu) {
    Tap("Pause");
    // Steps until the item is selected rather than a fixed number of times, so the test does not
    // depend on the order of the menu.
    while (controls->Selected() != LevelControls::Item::Settings)
        Tap("ExpandDown");
    Tap("Jump");
    ASSERT_NE(Screen(), nullptr);
    EXPECT_TRUE(controls->Overlay()->ActiveSelf()) << "the dim stays";
    // The true argument includes inactive labels; the label is expected to be hidden here and must
    // still be found.
    EXPECT_FALSE(controls->Overlay()
                     ->GetComponentInChildren<TextLabel>(true)
                     ->gameObject()
                     .ActiveInHierarchy())
        << "the menu's lines step aside";
    EXPECT_EQ(controls->Selected(), LevelControls::Item::Settings) << "the menu does not move";

    Tap("ExpandDown"); // Sound
    Tap("ExpandLeft");
    EXPECT_NEAR(SystemAudio::GetVolume(AudioCue::Sound), 0.9f, 1e-4f);
    EXPECT_THAT(Screen()->ShownLines(), testing::Contains("> Sound 90% <"));
    while (Screen()->Selected() != SettingsScreen::Line::TouchButtons)
        Tap("ExpandDown");
    Tap("ExpandRight");
    EXPECT_EQ(input.GetTouchMode(), TouchMode::Always);
    EXPECT_THAT(Screen()->ShownLines(), testing::Contains("> Touch buttons always <"));
    // Measured after both changes, so the new values are the ones checked for room; 18 is the
    // smallest text size drawn.
    EXPECT_EQ(ExpectRowsApart(Screen()->Rows()), 18) << "the names and values in columns apart";

    // Read back from the folder while the screen is still open, so saving does not wait for the
    // way back. A missing volume becomes -1 and fails the check.
    const SaveData saved = SaveFile(folder.Dir()).Load();
    EXPECT_NEAR(saved.settings.soundVolume.value_or(-1), 0.9f, 1e-4f);
    EXPECT_EQ(saved.settings.touchButtons, TouchButtons::Always);

    Tap("Crouch");
    Frames(1);
    EXPECT_EQ(Screen(), nullptr);
    ASSERT_NE(controls->Overlay(), nullptr);
    EXPECT_TRUE(controls->Overlay()
                    ->GetComponentInChildren<TextLabel>(true)
                    ->gameObject()
                    .ActiveInHierarchy());
    // Going back closes one level only: the menu shows again and the game stays paused.
    EXPECT_TRUE(controls->IsPaused());
}

} // namespace
} // namespace sl::test
