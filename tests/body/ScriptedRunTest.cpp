// The game binary runs the carrying fixture level headless with scripted input; the trace
// shows each growth and, in the final state, the plate filled.

#include "support/GameBinary.h"
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Starts the game binary headless on a fixture level, collects its trace lines and searches them
// for growth events and the final state. RunTraced discards the error stream and checks the exit
// code, and Events then picks out the lines of one kind.
std::vector<std::string> RunTraced(const std::string& args) {
    const sl::test::GameRun run = sl::test::RunGameBinary(
        "--project " SL_SOURCE_DIR " --headless --trace - " + args + " 2>/dev/null");
    EXPECT_EQ(run.exitCode, 0);
    return run.Lines();
}

// Matches the event field as plain text and keeps the order of the trace, so the first and last
// growth can be addressed by index.
std::vector<std::string> Events(const std::vector<std::string>& lines, const std::string& event) {
    std::vector<std::string> out;
    for (const std::string& l : lines)
        if (l.find("\"event\":\"" + event + "\"") != std::string::npos) out.push_back(l);
    return out;
}

} // namespace

TEST(ScriptedRun, GrowsCarriesTheCakeOntoThePlateAndShowsItFilled) {
    const std::string fixtures = SL_FIXTURES_DIR "/body/";
    const auto lines = RunTraced("--scene-file " + fixtures + "carry_level.json --input " +
                                 fixtures + "grow_right.input --frames 40");
    const auto growths = Events(lines, "body");
    // Three growths take the body from one block to its maximum of 4, well within the 40 frames.
    ASSERT_EQ(growths.size(), 3u);
    EXPECT_NE(growths[0].find("\"frame\":1,"), std::string::npos) << growths[0];
    EXPECT_NE(growths[2].find("\"blocks\":4,\"cellX\":3,\"cellY\":0"), std::string::npos);
    const auto state = Events(lines, "state");
    ASSERT_EQ(state.size(), 1u);
    EXPECT_NE(state[0].find("\"body\":{\"blocks\":4,\"maxBlocks\":4}"), std::string::npos)
        << state[0];
    EXPECT_NE(state[0].find("{\"name\":\"Plate\",\"typeId\":\"Cake\",\"filled\":true}"),
              std::string::npos)
        << state[0];
}

TEST(ScriptedRun, WithoutInputTheBodyStaysAndThePlateEmpty) {
    // The same level and frame count without an input file, which shows that the growths and the
    // filled plate above come from the scripted button.
    const auto lines =
        RunTraced("--scene-file " SL_FIXTURES_DIR "/body/carry_level.json --frames 40");
    EXPECT_TRUE(Events(lines, "body").empty());
    const auto state = Events(lines, "state");
    ASSERT_EQ(state.size(), 1u);
    EXPECT_NE(state[0].find("\"filled\":false"), std::string::npos) << state[0];
}
