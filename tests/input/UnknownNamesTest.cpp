// A button or axis name that no binding knows: it reads up (or 0), never as another control,
// and the first read of it, or the first script naming it, writes one warning saying where.

#include "platform/app/Engine.h"
#include "platform/base/Log.h"
#include "platform/input/Input.h"
#include "platform/input/InputLayer.h"
#include "platform/input/InputSystem.h"
#include "platform/input/Keyboard.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace sl {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using Touches = std::set<std::string, std::less<>>;

// Collects the warnings logged during a test, so that their number, order and text can be checked.
// Other log levels are dropped and do not disturb the counts.
class UnknownNames : public testing::Test {
protected:
    UnknownNames() {
        Log::SetSink([this](LogLevel level, std::string_view text) {
            // `text` is only a view, so it is copied into a string that outlives the call.
            if (level == LogLevel::Warning) warnings.emplace_back(text);
        });
    }
    // The sink holds `this`, so it must leave Log before the fixture is gone.
    ~UnknownNames() override { Log::SetSink({}); }

    std::vector<std::string> warnings;
};

TEST_F(UnknownNames, AMisspeltNameReadsNothingAndIsReportedOnceWithItsPlace) {
    InputLayer layer;
    // Jump is held so that a misspelt name matched to a similar binding would read true below.
    layer.ScriptButton("Jump", true);
    layer.Update({}, {}, {});
    ASSERT_TRUE(layer.GetButton("Jump"));
    ASSERT_THAT(warnings, IsEmpty()) << "bound names are known";

    // `line` has to be the line of the first Jmp read, so nothing may come between this statement
    // and that read.
    const int line = __LINE__ + 1;
    EXPECT_FALSE(layer.GetButton("Jmp")) << "not read as the held Jump";
    EXPECT_FALSE(layer.GetButtonDown("Jmp"));
    EXPECT_FALSE(layer.GetButtonUp("Jmp"));
    EXPECT_EQ(layer.GetAxis("Horizontl"), 0);
    EXPECT_EQ(layer.GetAxis("Horizontl"), 0);
    // Five reads of two names give two warnings: a name is reported once, whichever of the button
    // reads asks for it.
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_THAT(warnings[0], HasSubstr("button \"Jmp\""));
    EXPECT_THAT(warnings[0],
                HasSubstr("read at tests/input/UnknownNamesTest.cpp:" + std::to_string(line)));
    EXPECT_THAT(warnings[1], HasSubstr("axis \"Horizontl\""));

    // A button and an axis are named apart: an axis of a button's name is still unknown.
    EXPECT_EQ(layer.GetAxis("Jump"), 0);
    ASSERT_EQ(warnings.size(), 3u);
    EXPECT_THAT(warnings[2], HasSubstr("axis \"Jump\""));
}

TEST_F(UnknownNames, AScriptedNameWithoutABindingAnswersAndIsReportedOnce) {
    InputLayer layer;
    // The last argument is the frame that the warning quotes.
    layer.ScriptButton("Extra", true, 3);
    layer.ScriptAxis("Vertical", 0.5f, 4);
    // Horizontal has a binding, so scripting it must add nothing to the warnings checked at the
    // end.
    layer.ScriptAxis("Horizontal", 0.5f, 4);
    layer.Update({}, {}, {});
    EXPECT_TRUE(layer.GetButtonDown("Extra"));
    EXPECT_EQ(layer.GetAxis("Vertical"), 0.5f);
    // Scripting Extra again, for frame 9, adds no warning: the one expected below still names
    // frame 3.
    layer.ScriptButton("Extra", false, 9);
    layer.Update({}, {}, {});
    EXPECT_TRUE(layer.GetButtonUp("Extra"));
    EXPECT_THAT(warnings, ElementsAre(HasSubstr("button \"Extra\" (scripted for frame 3)"),
                                      HasSubstr("axis \"Vertical\" (scripted for frame 4)")));
}

// A read through the static Input must report the calling line in this test, not a line inside
// Input.
TEST_F(UnknownNames, TheGamesReadsNameTheirOwnPlace) {
    Engine engine;
    const Engine::Scope scope{engine};
    InputSystem input{engine, Bindings::Defaults(), false};
    engine.AddModule(input);
    engine.RunFrame(1.0 / 60);
    const int line = __LINE__ + 1;
    EXPECT_FALSE(Input::GetButtonDown("Jmup"));
    EXPECT_FALSE(Input::GetButtonDown("Jmup"));
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_THAT(warnings[0],
                HasSubstr("read at tests/input/UnknownNamesTest.cpp:" + std::to_string(line)));
    // `input` is declared after `engine` and so destroyed before it; it is taken out while both
    // still exist.
    engine.RemoveModule(input);
}

TEST_F(UnknownNames, TheKeyboardsOwnAxisKnowsHorizontalAloneAndReportsAnyOtherNameOnce) {
    Engine engine;
    const Engine::Scope scope{engine};
    InputSystem input{engine, Bindings::Defaults(), false};
    engine.AddModule(input);
    // D makes Horizontal 1, and Up is held as well, so a Vertical taken from either key would not
    // read 0.
    input.QueueScript({{.kind = InputEvent::Kind::KeyDown, .name = "D"},
                       {.kind = InputEvent::Kind::KeyDown, .name = "Up"}});
    engine.RunFrame(1.0 / 60);
    EXPECT_EQ(Keyboard::GetAxis("Horizontal"), 1);
    EXPECT_THAT(warnings, IsEmpty());
    // As above, the first read of Vertical must stay on the very next line.
    const int line = __LINE__ + 1;
    EXPECT_EQ(Keyboard::GetAxis("Vertical"), 0) << "not read as Up, nor as Horizontal";
    EXPECT_EQ(Keyboard::GetAxis("Vertical"), 0);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_THAT(warnings[0], HasSubstr("keyboard has no axis \"Vertical\""));
    EXPECT_THAT(warnings[0],
                HasSubstr("read at tests/input/UnknownNamesTest.cpp:" + std::to_string(line)));
    engine.RemoveModule(input);
}

} // namespace
} // namespace sl
