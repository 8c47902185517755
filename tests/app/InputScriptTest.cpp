/*
 * Checks the text form of recorded input: one event a line, led by its frame number. Parse turns
 * the text into events, TakeFrame hands them out as frames pass and Format writes them back. Bad
 * text has to end in a LoadError that gives the file and line.
 */
#include "platform/input/InputScript.h"
#include "platform/scene/DataNode.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace sl;
using Kind = InputEvent::Kind;

// Comment lines, trailing comments, blank lines and a carriage return at the end of a line must
// all leave the events unchanged.
TEST(InputScript, ParsesEveryEventKindAndComments) {
    const InputScript s = InputScript::Parse("# a run\n"
                                             "1 down Jump   # press\n"
                                             "\n"
                                             "1 axis Horizontal -0.5\n"
                                             "4 up Jump\r\n"
                                             "4 key Escape down\n"
                                             "9 key Escape up\n"
                                             "12 focus off\n",
                                             "run.input");
    // Eight lines, less one comment and one blank, give six events.
    ASSERT_EQ(s.Events().size(), 6u);
    EXPECT_EQ(s.Events()[0], (InputEvent{1, Kind::ButtonDown, "Jump", 0, false}));
    EXPECT_EQ(s.Events()[1], (InputEvent{1, Kind::Axis, "Horizontal", -0.5f, false}));
    EXPECT_EQ(s.Events()[2], (InputEvent{4, Kind::ButtonUp, "Jump", 0, false}));
    EXPECT_EQ(s.Events()[3], (InputEvent{4, Kind::KeyDown, "Escape", 0, false}));
    // A focus event has no name, and its last field is the new state, here off.
    EXPECT_EQ(s.Events()[5], (InputEvent{12, Kind::Focus, "", 0, false}));
}

TEST(InputScript, HandsOutEventsFrameByFrame) {
    InputScript s = InputScript::Parse("2 down A\n2 down B\n5 up A\n", "x");
    EXPECT_TRUE(s.TakeFrame(1).empty());
    EXPECT_EQ(s.TakeFrame(2).size(), 2u);
    EXPECT_TRUE(s.TakeFrame(4).empty());
    // Nobody asked for frame 5, so its event is still waiting and comes out with frame 9: a
    // skipped frame loses no input.
    EXPECT_EQ(s.TakeFrame(9).size(), 1u);
}

TEST(InputScript, FormatRoundTrips) {
    const InputScript s =
        InputScript::Parse("1 down Jump\n2 axis Horizontal 0.25\n3 key Left up\n4 focus on\n", "x");
    // Compares events and not text, since comments and spacing are not kept. 0.25 is exact in
    // binary, so the axis value can be compared for equality.
    EXPECT_EQ(InputScript::Parse(InputScript::Format(s.Events()), "y").Events(), s.Events());
}

TEST(InputScript, BadLinesNameTheFileAndLine) {
    struct Case {
        const char* text;
        const char* error;
    };
    for (const Case& c : {
             Case{"1 jump Jump", "s.input:1: unknown event 'jump'"},
             Case{"x down Jump", "s.input:1: bad frame number 'x'"},
             Case{"0 down Jump", "s.input:1: frame 0 out of range"},
             Case{"-3 down Jump", "s.input:1: bad frame number '-3'"},
             Case{"99999999999999999999 down Jump", "s.input:1: bad frame number"},
             Case{"1 down", "s.input:1: expected 'FRAME down|up|axis|key|focus ...'"},
             Case{"1 down Jump now", "s.input:1: wrong number of words for 'down'"},
             Case{"1 axis H 2", "s.input:1: axis value 2 outside [-1, 1]"},
             Case{"1 axis H nan", "s.input:1: bad axis value 'nan'"},
             Case{"1 key Left sideways", "s.input:1: expected 'down' or 'up' after the key"},
             Case{"1 focus maybe", "s.input:1: expected 'on' or 'off' after focus"},
             Case{"5 down A\n# ok\n3 up A", "s.input:3: frame 3 comes after frame 5"},
         }) {
        try {
            InputScript::Parse(c.text, "s.input");
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const LoadError& e) {
            // Only the beginning is compared, so a case may leave out the rest of a message, as
            // the one with the overlong frame number does.
            EXPECT_THAT(e.what(), testing::StartsWith(c.error)) << c.text;
        }
    }
}
