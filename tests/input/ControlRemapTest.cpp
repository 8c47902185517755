// Remapping over the default bindings: who holds a key or button (the sides of an axis count
// apart), a player's choices laid over the bindings (the on-screen buttons stay, an unknown
// control is skipped with one line), a choice that goes back to the default is forgotten; and
// the capture of the next press: only a press from after the start, held until released.

#include "platform/input/ControlRemap.h"
#include "platform/base/Log.h"
#include "platform/input/PressCapture.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace sl {
namespace {

// A control is a name and a side: 0 for a button, -1 or 1 for the two directions of an axis, so an
// axis gives two entries.
TEST(ControlRemap, ListsEveryButtonAndBothSidesOfEachAxis) {
    const std::vector<ControlId> controls = RemappableControls(Bindings::Defaults());
    EXPECT_THAT(controls, testing::Contains(ControlId{"Jump", 0}));
    EXPECT_THAT(controls, testing::Contains(ControlId{"Horizontal", -1}));
    EXPECT_THAT(controls, testing::Contains(ControlId{"Horizontal", 1}));
    // The defaults hold one axis, which adds the 2; a second default axis would change this sum.
    EXPECT_EQ(controls.size(), Bindings::Defaults().buttons.size() + 2);
    // The outer parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ((ControlId{"Horizontal", -1}).Label(), "Horizontal -");
}

// The control passed as the exception is left out of the search, so a control being rebound does
// not clash with itself: W belongs to Jump when Crouch asks, and to nobody when Jump asks.
TEST(ControlRemap, FindsTheOtherControlThatHoldsAKeyOrButton) {
    const Bindings b = Bindings::Defaults();
    struct Case {
        Key key;
        ControlId except;
        std::optional<std::string> owner;
    };
    const std::vector<Case> keys = {
        {Key::E, {"Jump", 0}, "Contract"},
        {Key::W, {"Crouch", 0}, "Jump"},
        {Key::W, {"Jump", 0}, std::nullopt}, // its own key
        {Key::A, {"Jump", 0}, "Horizontal -"},
        {Key::D, {"Horizontal", -1}, "Horizontal +"}, // the other side is another control
        {Key::K, {"Jump", 0}, std::nullopt},
    };
    for (const Case& c : keys) {
        SCOPED_TRACE(std::string(KeyName(c.key)) + " except " + c.except.Label());
        const std::optional<ControlId> owner = KeyOwner(b, c.key, c.except);
        // Owners are compared by label, with no owner mapped to nullopt, so both sides have the
        // same optional string type.
        EXPECT_EQ(owner ? std::optional(owner->Label()) : std::nullopt, c.owner);
    }
    EXPECT_EQ(PadOwner(b, PadButton::Start, {"Jump", 0}), (ControlId{"Pause", 0}));
    EXPECT_EQ(PadOwner(b, PadButton::Y, {"Jump", 0}), std::nullopt);
}

TEST(ControlRemap, ChoicesReplaceKeysAndButtonsAndAnUnknownControlIsSkipped) {
    std::vector<std::string> lines;
    // The sink writes to a local vector by reference, so it is replaced below before that vector
    // goes away.
    Log::SetSink([&](LogLevel, std::string_view text) { lines.emplace_back(text); });
    // The last argument becomes the start of the logged line, which tells the reader where the bad
    // entry came from.
    const Bindings b = ApplyRemapped(Bindings::Defaults(),
                                     {{{"Jump", 0}, {Key::K}, {PadButton::Y}},
                                      {{"Horizontal", 1}, {Key::L}, {}},
                                      {{"Fly", 0}, {Key::F}, {}}},
                                     "save.json: settings: bindings");
    Log::SetSink({});
    EXPECT_EQ(b.buttons.at("Jump").keys, std::vector<Key>{Key::K});
    EXPECT_EQ(b.buttons.at("Jump").pad, std::vector<PadButton>{PadButton::Y});
    EXPECT_EQ(b.buttons.at("Jump").touch, std::vector<std::string>{"Jump"});
    // A choice for one side of an axis replaces that side's keys only: A stays on the negative
    // side, and the empty pad list leaves the stick axis in place.
    EXPECT_EQ(b.axes.at("Horizontal").positive.keys, std::vector<Key>{Key::L});
    EXPECT_EQ(b.axes.at("Horizontal").negative.keys, std::vector<Key>{Key::A});
    EXPECT_EQ(b.axes.at("Horizontal").padAxis, PadAxis::LeftX);
    EXPECT_EQ(b.buttons.count("Fly"), 0u);
    EXPECT_THAT(lines, testing::ElementsAre("save.json: settings: bindings: no control 'Fly'; "
                                            "skipped"));
}

TEST(ControlRemap, AChoiceBackAtTheDefaultIsForgotten) {
    const Bindings defaults = Bindings::Defaults();
    Bindings now = defaults;
    std::vector<RemappedControl> choices = {{{"Crouch", 0}, {Key::C}, {PadButton::B}}};
    now.buttons["Jump"].keys = {Key::K};
    // Jump now differs from the defaults, so its whole current binding is added after Crouch,
    // including pad button A, which did not change.
    RecordChoice(choices, now, defaults, {"Jump", 0});
    EXPECT_THAT(choices,
                testing::ElementsAre(RemappedControl{{"Crouch", 0}, {Key::C}, {PadButton::B}},
                                     RemappedControl{{"Jump", 0}, {Key::K}, {PadButton::A}}));
    // Space and W are Jump's default keys, so the second call removes the Jump entry and leaves
    // the Crouch one alone.
    now.buttons["Jump"].keys = {Key::Space, Key::W};
    RecordChoice(choices, now, defaults, {"Jump", 0});
    EXPECT_THAT(choices,
                testing::ElementsAre(RemappedControl{{"Crouch", 0}, {Key::C}, {PadButton::B}}));
}

TEST(PressCapture, TakesOnlyAPressFromAfterTheStartAndLastsUntilItIsReleased) {
    PressCapture capture;
    KeyboardState keys;
    std::bitset<kPadButtonCount> pads;
    pads.set(static_cast<size_t>(PadButton::A)); // held from before
    // The pad bits tell only what is down now, so the capture is shown A down before the start; A
    // still down afterwards is then no new press.
    capture.Update(keys, pads);
    keys.Press(Key::Space);
    capture.Start();
    keys.BeginFrame();
    capture.Update(keys, pads);
    EXPECT_TRUE(capture.Waiting()) << "a key and a button held from before are no press";
    EXPECT_FALSE(capture.Take());

    pads.set(static_cast<size_t>(PadButton::Y));
    capture.Update(keys, pads);
    EXPECT_FALSE(capture.Waiting());
    EXPECT_TRUE(capture.Active()) << "held";
    const std::optional<CapturedPress> press = capture.Take();
    ASSERT_TRUE(press);
    EXPECT_EQ(press->pad, PadButton::Y);
    EXPECT_FALSE(press->key);
    EXPECT_FALSE(capture.Take()) << "taken once";
    // Only the captured button ends the hold: A and Space are still down here, yet the capture
    // stops being active.
    pads.reset(static_cast<size_t>(PadButton::Y));
    capture.Update(keys, pads);
    EXPECT_FALSE(capture.Active()) << "released";

    capture.Start();
    keys.BeginFrame();
    keys.Press(Key::K);
    capture.Update(keys, pads);
    // K stays down into a new frame, so the capture remains active although the press itself is
    // over.
    keys.BeginFrame();
    capture.Update(keys, pads);
    EXPECT_TRUE(capture.Active());
    keys.Release(Key::K);
    capture.Update(keys, pads);
    EXPECT_FALSE(capture.Active());
    // The press was not taken while K was down, and it can still be taken after the release.
    ASSERT_TRUE(capture.Take());
}

} // namespace
} // namespace sl
