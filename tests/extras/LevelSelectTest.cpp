// The title's level select driven by real device events through SDL's queue: the keyboard's
// arrows and Space, the controller's d-pad and A, and fingers on the on-screen buttons. The
// save data holds the project's first level as finished.

#include "extras/ExtrasFixture.h"
#include "extras/RowsApart.h"

#include "core/MenuLine.h"
#include "platform/app/Application.h"
#include "platform/input/EventInjector.h"
#include "platform/save/SaveFile.h"
#include "platform/save/SaveStore.h"
#include "player/LevelSelect.h"

namespace sl::test {
namespace {

TempTree& SaveFolder() {
    static TempTree tree;
    return tree;
}

// Written before the store reads it.
std::string FolderWithFirstLevelFinished() {
    SaveData d;
    d.levels[SceneManager::LevelNames().at(0)] = {6.2, 1};
    SaveFile(SaveFolder().Path("save")).Store(d);
    return SaveFolder().Path("save");
}

class LevelSelectOnTitle : public LiveTitle {
public:
    LevelSelectOnTitle() : LiveTitle(1) { WaitForTheTitle(); }
    LevelSelect* Select() { return engine.GetScene().FindFirst<LevelSelect>(); }

    SaveStore store{engine, FolderWithFirstLevelFinished()};
    const std::vector<std::string> levels = SceneManager::LevelNames();
};

TEST_F(LevelSelectOnTitle, KeysOpenItOnTheFirstUnfinishedLevelAndPlayTheChosenOne) {
    press.Key(sl::Key::Space);
    LevelSelect* select = Select();
    ASSERT_NE(select, nullptr) << "Jump opens the select once a level is finished";
    EXPECT_EQ(engine.ActiveSceneName(), "Title");
    EXPECT_EQ(select->Cursor(), 1);
    const std::vector<std::string> lines = select->ShownLines();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "1  " + levels[0] + "  \u2713 6.2 s");
    EXPECT_EQ(lines[1], "> 2  " + levels[1] + " <");
    EXPECT_EQ(lines[2], "3  " + levels[2] + "  (locked)");
    EXPECT_EQ(ExpectRowsApart(select->Rows()), 18) << "numbers, names and times in columns apart";
    ASSERT_GT(levels.size(), static_cast<size_t>(LevelSelect::kVisibleLines));
    EXPECT_FALSE(select->Marks().MoreAbove());
    EXPECT_TRUE(select->Marks().MoreBelow()) << "the levels past the ninth line";
    auto colour = [&](const std::string& line) { // of the level's name
        const Transform* row = select->transform().FindChild(line);
        const Transform* name = row ? row->FindChild(line + "Cell1") : nullptr;
        const TextLabel* label = name ? name->gameObject().GetComponent<TextLabel>() : nullptr;
        return label ? label->GetColor() : Color{0, 0, 0, 0};
    };
    EXPECT_EQ(colour("Line0"), kMenuPlain) << "an open level";
    EXPECT_EQ(colour("Line1"), kMenuChosen);
    const Color locked = colour("Line2");
    EXPECT_TRUE(locked != kMenuPlain && locked != kMenuChosen && locked.a == 1)
        << "a locked level is greyed";
    press.Key(sl::Key::Down);
    EXPECT_EQ(select->Cursor(), 1) << "a locked level cannot be chosen";
    press.Key(sl::Key::Up);
    EXPECT_EQ(select->Cursor(), 0);
    press.Key(sl::Key::Space);
    EXPECT_EQ(engine.ActiveSceneName(), levels[0]);
}

TEST_F(LevelSelectOnTitle, TheControllerAndTheTouchButtonsWorkItToo) {
    const int pad = EventInjector::AttachPad();
    ASSERT_GE(pad, 0);
    Frames(2);
    press.Pad(pad, PadButton::A);
    LevelSelect* select = Select();
    ASSERT_NE(select, nullptr);
    press.Pad(pad, PadButton::DPadUp);
    EXPECT_EQ(select->Cursor(), 0);
    press.Pad(pad, PadButton::B);
    Frames(1);
    EXPECT_EQ(Select(), nullptr) << "B goes back to the title";
    EventInjector::DetachPad(pad);
    Touch("Jump");
    ASSERT_NE(Select(), nullptr);
    Touch("ExpandUp");
    Touch("ExpandDown");
    EXPECT_EQ(Select()->Cursor(), 1);
    Touch("Jump");
    EXPECT_EQ(engine.ActiveSceneName(), levels[1]);
}

// The overlay's coordinates put the canvas's middle at 0 with y up; the window here is the
// canvas's size, so a line at overlay height y is at window row 180 - y.
TEST_F(LevelSelectOnTitle, AClickOnALineTakesIt) {
    press.Key(sl::Key::P); // the pause menu, which works on the title too
    ASSERT_TRUE(controls->IsPaused());
    press.Click(320, 180 - 22); // its first line, Resume
    EXPECT_FALSE(controls->IsPaused());

    press.Key(sl::Key::Space);
    ASSERT_NE(Select(), nullptr);
    press.Click(320, 180 - 36); // the third line (at 120 - 2.5 lines), a locked level
    EXPECT_EQ(engine.ActiveSceneName(), "Title");
    press.Click(320, 180 - 84); // the first line (at 120 - 1.5 lines), a finished level
    EXPECT_EQ(engine.ActiveSceneName(), levels[0]);
}

} // namespace
} // namespace sl::test
