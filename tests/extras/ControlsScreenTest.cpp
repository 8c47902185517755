// Remapping controls in the settings: a control takes the next key (or controller button) in
// place of its own, the press itself moves nothing, a key another control holds is refused,
// Escape cancels, the choice is saved and shown by the hints, and "Reset to defaults" brings
// the project's bindings back. Driven by scripted keys, then by real key and controller events
// through SDL's queue.

#include "extras/ExtrasFixture.h"
#include "extras/RowsApart.h"

#include "extras/ControlsScreen.h"
#include "extras/SettingsScreen.h"
#include "platform/input/EventInjector.h"
#include "platform/render/Canvas.h"
#include "platform/render/TextLabel.h"
#include "platform/save/SaveFile.h"
#include "platform/save/SaveStore.h"
#include "player/ControlHint.h"

#include <gmock/gmock.h>

#include <tuple>

namespace sl::test {
namespace {

using testing::Contains;
using testing::ElementsAre;

class Remap : public ExtrasScene {
public:
    explicit Remap(bool liveDevices = false)
        : ExtrasScene(SL_FIXTURES_DIR "/player/project", "Level", liveDevices) {
        GameObject& o = engine.GetScene().CreateObject("Hint");
        hint = &o.AddComponent<TextLabel>();
        hint->SetText("Jump: {Jump}");
        o.AddComponent<ControlHint>();
    }
    void Tap(const std::string& button) {
        Press(button);
        Frames(2);
    }
    void TapKey(const std::string& key) {
        PressKey(key);
        Frames(2);
    }
    // The pause menu, its settings, their controls screen.
    void OpenControls() {
        Tap("Pause");
        while (controls->Selected() != LevelControls::Item::Settings)
            Tap("ExpandDown");
        Tap("Jump");
        SettingsScreen* settings = engine.GetScene().FindFirst<SettingsScreen>();
        ASSERT_NE(settings, nullptr);
        while (settings->Selected() != SettingsScreen::Line::Controls)
            Tap("ExpandDown");
        Tap("Jump");
        ASSERT_NE(Screen(), nullptr);
    }
    // Whether the cursor is on the line that starts with `text`.
    bool On(const std::string& text) {
        for (const std::string& line : Screen()->ShownLines())
            if (line.starts_with("> " + text)) return true;
        return false;
    }
    void Choose(const std::string& text) {
        for (int i = 0; i < 20 && !On(text); ++i)
            Tap("ExpandDown");
        ASSERT_TRUE(On(text)) << text;
    }
    ControlsScreen* Screen() { return engine.GetScene().FindFirst<ControlsScreen>(); }
    std::string Message() { return Screen() ? Screen()->ShownLines().back() : "(no screen)"; }
    std::vector<sl::Key> JumpKeys() const {
        return input.Layer().GetBindings().buttons.at("Jump").keys;
    }

    TempTree folder;
    SaveStore store{engine, folder.Dir()};
    TextLabel* hint = nullptr;
};

TEST_F(Remap, AControlTakesTheNextFreeKeyWhichIsSavedAndNamedByTheHints) {
    OpenControls();
    Choose("Jump");
    Tap("Jump");
    ASSERT_TRUE(Screen()->Waiting());
    EXPECT_THAT(Screen()->ShownLines(), Contains("> Jump: press a key or button <"));
    EXPECT_EQ(Message(), "Esc, a click or a tap cancels");

    TapKey("P");
    EXPECT_EQ(Message(), "P is taken by Pause");
    EXPECT_TRUE(controls->IsPaused()) << "the press reached no control";
    EXPECT_EQ(JumpKeys(), (std::vector<sl::Key>{sl::Key::Space, sl::Key::W}));

    Tap("Jump");
    TapKey("Escape");
    EXPECT_EQ(Message(), "Not changed");
    EXPECT_FALSE(Screen()->Waiting());

    Tap("Jump");
    TapKey("K");
    EXPECT_EQ(Message(), "Jump is now K");
    EXPECT_EQ(JumpKeys(), std::vector<sl::Key>{sl::Key::K});
    EXPECT_THAT(Screen()->ShownLines(), Contains("> Jump   K   (A) <"));
    EXPECT_THAT(SaveFile(folder.Dir()).Load().settings.controls,
                ElementsAre(RemappedControl{{"Jump", 0}, {sl::Key::K}, {PadButton::A}}));

    TapKey("Space");
    EXPECT_FALSE(Screen()->Waiting()) << "Space is no longer Jump";
    TapKey("K");
    EXPECT_TRUE(Screen()->Waiting()) << "K is";
    TapKey("Escape");

    Tap("Pause");
    Frames(1);
    EXPECT_FALSE(controls->IsPaused());
    EXPECT_EQ(Screen(), nullptr);
    EXPECT_EQ(hint->Text(), "Jump: K");
}

TEST_F(Remap, ResetToDefaultsBringsTheProjectsBindingsBackAndForgetsTheChoices) {
    OpenControls();
    Choose("Crouch");
    Tap("Jump");
    TapKey("C");
    Choose("Horizontal +");
    Tap("Jump");
    TapKey("L");
    EXPECT_EQ(input.Layer().GetBindings().axes.at("Horizontal").positive.keys,
              std::vector<sl::Key>{sl::Key::L});
    EXPECT_EQ(SaveFile(folder.Dir()).Load().settings.controls.size(), 2u);

    Choose("Reset to defaults");
    Tap("Jump");
    EXPECT_EQ(input.Layer().GetBindings().buttons.at("Crouch").keys,
              std::vector<sl::Key>{sl::Key::S});
    EXPECT_EQ(input.Layer().GetBindings().axes.at("Horizontal").positive.keys,
              std::vector<sl::Key>{sl::Key::D});
    EXPECT_TRUE(SaveFile(folder.Dir()).Load().settings.controls.empty());

    Choose("Back");
    Tap("Jump");
    Frames(1);
    EXPECT_EQ(Screen(), nullptr);
    SettingsScreen* settings = engine.GetScene().FindFirst<SettingsScreen>();
    ASSERT_NE(settings, nullptr) << "back to the settings";
    Frames(1);
    EXPECT_THAT(settings->ShownLines(), Contains("> Controls <"));
}

TEST_F(Remap, EveryRowOfTheShippedBindingsFitsTheCanvasInColumnsApartAtFullSizeClearOfTouch) {
    OpenControls();
    for (const char* line : {"Jump", "Horizontal +", "Reset to defaults", "Back"}) {
        Choose(line);
        EXPECT_EQ(ExpectRowsApart(Screen()->Rows()), 16) << "on " << line;
    }
    Choose("Horizontal +");
    Tap("Jump");
    ASSERT_TRUE(Screen()->Waiting());
    EXPECT_EQ(ExpectRowsApart(Screen()->Rows()), 16) << "the wait's line";
    TapKey("Escape");
    Choose("Horizontal -");
    EXPECT_THAT(Screen()->ShownLines(), Contains("> Horizontal -   A   left stick left <"));
    EXPECT_THAT(Screen()->ShownLines(), Contains("Horizontal +   D   left stick right"));
    EXPECT_THAT(Screen()->ShownLines(), Contains("VolumeUp   = or keypad +   none"));
}

// The shipped bindings have more controls than lines; the marks over the first line and under
// the last tell of those out of sight.
TEST_F(Remap, MarksTellOfTheControlsAboveAndBelowTheLinesShown) {
    OpenControls();
    const struct {
        const char* line;
        bool above, below;
    } cases[] = {{"Contract", false, true},
                 {"Jump", true, true},
                 {"Back", true, false},
                 {"Contract", false, true}};
    for (const auto& c : cases) {
        Choose(c.line);
        EXPECT_EQ(Screen()->Marks().MoreAbove(), c.above) << c.line;
        EXPECT_EQ(Screen()->Marks().MoreBelow(), c.below) << c.line;
    }
}

TEST_F(Remap, AKeyListTooWideForItsColumnIsDrawnSmallerNotIntoTheNext) {
    Bindings b = input.Layer().GetBindings();
    b.buttons.at("Jump").keys = {sl::Key::Space,      sl::Key::W,        sl::Key::LeftShift,
                                 sl::Key::RightShift, sl::Key::LeftCtrl, sl::Key::RightCtrl,
                                 sl::Key::LeftAlt,    sl::Key::RightAlt};
    input.SetBindings(std::move(b));
    OpenControls();
    Choose("Jump");
    EXPECT_LT(ExpectRowsApart(Screen()->Rows()), 16);
    EXPECT_THAT(Screen()->ShownLines(),
                Contains("> Jump   Space or W or left Shift or right Shift or left Ctrl or right "
                         "Ctrl or left Alt or right Alt   (A) <"))
        << "the whole list, only smaller";
}

// Real events: the keyboard's arrows and Space choose, K is taken; then a controller's Y.
class RemapDevices : public Remap {
public:
    static void SetUpTestSuite() { DevicePresses::UseDummyDrivers(); }
    RemapDevices() : Remap(true) { input.SetWindowSize(Canvas::kWidth, Canvas::kHeight); }
    // A key, or once a controller is attached its button.
    void Push(sl::Key key, PadButton button) {
        if (pad >= 0)
            press.Pad(pad, button);
        else
            press.Key(key);
    }
    // The pause menu, its settings, their controls screen, by the keyboard's P, arrows and
    // Space, or the controller's Start, d-pad and A.
    void OpenControlsByPresses() {
        Push(sl::Key::P, PadButton::Start);
        ASSERT_TRUE(controls->IsPaused());
        while (controls->Selected() != LevelControls::Item::Settings)
            Push(sl::Key::Down, PadButton::DPadDown);
        Push(sl::Key::Space, PadButton::A);
        SettingsScreen* settings = engine.GetScene().FindFirst<SettingsScreen>();
        ASSERT_NE(settings, nullptr);
        while (settings->Selected() != SettingsScreen::Line::Controls)
            Push(sl::Key::Down, PadButton::DPadDown);
        Push(sl::Key::Space, PadButton::A);
        ASSERT_NE(Screen(), nullptr);
    }
    DevicePresses press{[this](int n) { Frames(n); }, 1};
    int pad = -1;
};

TEST_F(RemapDevices, AKeyAndAControllerButtonFromSdlsQueue) {
    OpenControlsByPresses();
    if (HasFatalFailure()) return;
    for (int i = 0; i < 20 && !On("Jump"); ++i)
        press.Key(sl::Key::Down);
    ASSERT_THAT(Screen()->ShownLines(), Contains("> Jump   Space or W   (A) <"));
    press.Key(sl::Key::Space);
    ASSERT_TRUE(Screen()->Waiting());
    press.Key(sl::Key::K);
    EXPECT_EQ(Message(), "Jump is now K");
    EXPECT_EQ(JumpKeys(), std::vector<sl::Key>{sl::Key::K});

    pad = EventInjector::AttachPad();
    ASSERT_GE(pad, 0);
    Frames(2);
    press.Key(sl::Key::K);
    ASSERT_TRUE(Screen()->Waiting());
    press.Pad(pad, PadButton::Start);
    EXPECT_EQ(Message(), "Start is taken by Pause");
    EXPECT_TRUE(controls->IsPaused());
    press.Key(sl::Key::K);
    press.Pad(pad, PadButton::Y);
    EXPECT_EQ(Message(), "Jump is now (Y)");
    EXPECT_EQ(input.Layer().GetBindings().buttons.at("Jump").pad,
              std::vector<PadButton>{PadButton::Y});
    EXPECT_THAT(SaveFile(folder.Dir()).Load().settings.controls,
                ElementsAre(RemappedControl{{"Jump", 0}, {sl::Key::K}, {PadButton::Y}}));
    EventInjector::DetachPad(pad);
}

// A player with only a controller: the wait names the controller's way out, Back, which cancels
// and binds nothing (not even Restart, whose button it is).
TEST_F(RemapDevices, TheControllersBackCancelsTheWaitAndIsNamedOnTheMessageLine) {
    pad = EventInjector::AttachPad();
    ASSERT_GE(pad, 0);
    Frames(2);
    OpenControlsByPresses();
    if (HasFatalFailure()) return;
    for (const char* control : {"Jump", "Restart"}) {
        SCOPED_TRACE(control);
        for (int i = 0; i < 20 && !On(control); ++i)
            press.Pad(pad, PadButton::DPadDown);
        press.Pad(pad, PadButton::A);
        ASSERT_TRUE(Screen()->Waiting());
        EXPECT_EQ(Message(), "Back on the controller cancels");
        press.Pad(pad, PadButton::Back);
        EXPECT_FALSE(Screen()->Waiting());
        EXPECT_EQ(Message(), "Not changed: Back on a controller cancels");
    }
    EXPECT_EQ(input.Layer().GetBindings().buttons.at("Jump").pad,
              std::vector<PadButton>{PadButton::A});
    EXPECT_EQ(input.Layer().GetBindings().buttons.at("Restart").pad,
              std::vector<PadButton>{PadButton::Back});
    EXPECT_TRUE(SaveFile(folder.Dir()).Load().settings.controls.empty());
    EXPECT_TRUE(controls->IsPaused()) << "the press reached no control";
    EXPECT_NE(Screen(), nullptr);
    EventInjector::DetachPad(pad);
}

// The window is the canvas's size, its middle at 0 with y up: row i of the controls is at
// height kTop - kLineHeight i, and the table reaches from 230 pixels left of the middle to 160
// right of it (a click up to 300 pixels either side picks the row).
TEST_F(RemapDevices, AClickAnywhereAlongARowsColumnsPicksItsControl) {
    OpenControlsByPresses();
    if (HasFatalFailure()) return;
    // Rows above the middle, so the list does not scroll.
    for (const auto& [x, row, control] :
         {std::tuple{-190, 2, "ExpandDown"}, std::tuple{190, 3, "ExpandLeft"}}) {
        SCOPED_TRACE(control);
        const float y =
            ControlsScreen::kTop - ControlsScreen::kLineHeight * static_cast<float>(row);
        press.Click(320 + x, 180 - static_cast<int>(y));
        ASSERT_TRUE(Screen()->Waiting());
        EXPECT_THAT(Screen()->ShownLines(),
                    Contains("> " + std::string(control) + ": press a key or button <"));
        press.Click(320, 180);
        EXPECT_FALSE(Screen()->Waiting());
        EXPECT_EQ(Message(), "Not changed");
    }
}

} // namespace
} // namespace sl::test
