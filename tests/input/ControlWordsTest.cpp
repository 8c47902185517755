// The words that name a control for each kind of device, from the default bindings and from a
// user's bindings over them (tests/fixtures/input/hint_bindings.json).

#include "platform/input/ControlWords.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>

namespace sl {
namespace {

// Checks the words shown to a player for a control, as given by ControlWords for hints and by
// RemapWords for one side of an axis. Each test prepares a set of bindings, from the defaults,
// from a user's file laid over them or edited in place, and compares a table of expected words
// against it. The ControlWords tests share this row type and pass their tables to Check, while the
// RemapWords test has a row of its own because it asks by control and side.
struct Case {
    const char* control;
    InputDevice device;
    std::optional<std::string> words;
};

constexpr InputDevice kKeys = InputDevice::Keyboard;
constexpr InputDevice kPad = InputDevice::Controller;
constexpr InputDevice kTouch = InputDevice::Touch;

// EXPECT_EQ doesn't stop the test, so a wrong row still lets the later ones run. The control and
// device are added to the message because the loop's line number would not tell which row failed.
void Check(const Bindings& b, const std::vector<Case>& cases) {
    for (const Case& c : cases)
        EXPECT_EQ(ControlWords(b, c.control, c.device), c.words)
            << c.control << " on device " << static_cast<int>(c.device);
}

TEST(ControlWords, NameTheDefaultControlsForEachDevice) {
    // Two keys for one button are joined with "or", while the two sides of an axis are joined with
    // " / ", negative side first: "A / D".
    Check(Bindings::Defaults(), {{"Jump", kKeys, "Space or W"},
                                 {"Jump", kPad, "(A)"},
                                 {"Jump", kTouch, "the ^ button"},
                                 {"Horizontal", kKeys, "A / D"},
                                 {"Horizontal", kPad, "the left stick"},
                                 {"Horizontal", kTouch, "the < and > buttons"},
                                 {"ExpandUp", kKeys, "Up arrow"},
                                 {"ExpandUp", kPad, "d-pad up"},
                                 {"Contract", kKeys, "E"},
                                 {"Contract", kTouch, "the - button"},
                                 {"Rewind", kKeys, "Backspace"},
                                 {"Rewind", kPad, "left shoulder"},
                                 {"VolumeUp", kKeys, "= or keypad +"},
                                 {"Pause", kTouch, "the II button"}});
}

// The four grow buttons share the "+" label; where each sits among them tells them apart.
TEST(ControlWords, TellOnScreenButtonsWithOneLabelApartByPlace) {
    // By label alone each of these would read "the + button", so the expected words put the place
    // before the label.
    Check(Bindings::Defaults(), {{"ExpandUp", kTouch, "the upper + button"},
                                 {"ExpandDown", kTouch, "the lower + button"},
                                 {"ExpandLeft", kTouch, "the left + button"},
                                 {"ExpandRight", kTouch, "the right + button"}});
}

TEST(ControlWords, FallBackToTheControlsNameWhenTheDeviceHasNoBindingAndNothingForUnknownNames) {
    // A known control without a binding on the device answers with its own name, but a misspelt or
    // empty name gives nullopt rather than an empty string, so a caller can tell the two apart.
    Check(Bindings::Defaults(), {{"VolumeUp", kPad, "VolumeUp"},
                                 {"VolumeDown", kTouch, "VolumeDown"},
                                 {"Jmup", kKeys, std::nullopt},
                                 {"", kPad, std::nullopt}});
}

TEST(ControlWords, FollowAUsersBindings) {
    const std::string file = SL_FIXTURES_DIR "/input/hint_bindings.json";
    std::ifstream in(file);
    // The empty braces make the end-of-stream iterator. Reading through the stream buffer keeps
    // whitespace, so the parser gets the text exactly as it stands in the file.
    const std::string json{std::istreambuf_iterator<char>(in), {}};
    const Bindings b = Bindings::ParseOver(json, file, Bindings::Defaults());
    // A user's entry replaces the default instead of adding to it: Jump reads "K", not "Space or W
    // or K". Horizontal loses its default touch buttons the same way and falls back to its name.
    Check(b, {{"Jump", kKeys, "K"},
              {"Jump", kPad, "(Y)"},
              {"Horizontal", kKeys, "J / L"},
              {"Horizontal", kPad, "the right stick"},
              {"Horizontal", kTouch, "Horizontal"},
              {"Crouch", kKeys, "S"}});
}

// The controls screen's columns: one side of an axis on a controller is the stick pushed that
// way, before any buttons a player gave it; a trigger has no negative side.
TEST(RemapWords, NameEachSideOfAnAxisByTheSticksDirection) {
    Bindings b = Bindings::Defaults();
    AxisBinding& climb = b.axes["Climb"];
    climb.padAxis = PadAxis::LeftY;
    // Only the positive side gets the button, so side 1 reads "left stick up or (Y)" while side -1
    // stays "left stick down".
    climb.positive.pad = {PadButton::Y};
    b.axes["Throttle"].padAxis = PadAxis::TriggerRight;
    // Slide has a key but no controller axis, so its negative side is "Q" on the keyboard and
    // empty on the controller.
    b.axes["Slide"].negative.keys = {sl::Key::Q};
    const struct {
        // The number picks the side of an axis, -1 or 1, and is 0 for a button. An axis asked for
        // with 0 has no words.
        ControlId control;
        InputDevice device;
        // A plain string, unlike Case::words: RemapWords gives an empty one both for an unknown
        // name and for a side with nothing bound, without falling back to the control's name.
        std::string words;
    } cases[] = {
        {{"Horizontal", -1}, kPad, "left stick left"},
        {{"Horizontal", 1}, kPad, "left stick right"},
        {{"Horizontal", -1}, kKeys, "A"},
        {{"Horizontal", 1}, kTouch, "the > button"},
        {{"Climb", -1}, kPad, "left stick down"},
        {{"Climb", 1}, kPad, "left stick up or (Y)"},
        {{"Throttle", 1}, kPad, "right trigger"},
        {{"Throttle", -1}, kPad, ""},
        {{"Slide", -1}, kPad, ""},
        {{"Slide", -1}, kKeys, "Q"},
        {{"Jump", 0}, kPad, "(A)"},
        {{"Jump", 0}, kKeys, "Space or W"},
        {{"Jmup", 0}, kPad, ""},
        {{"Horizontal", 0}, kPad, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RemapWords(b, c.control, c.device), c.words)
            << c.control.Label() << " on device " << static_cast<int>(c.device);
}

} // namespace
} // namespace sl
