// The game binary runs the carrying fixture level headless with scripted input; the trace
// shows each growth and, in the final state, the plate filled.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

namespace {

std::vector<std::string> RunTraced(const std::string& args) {
    const std::string cmd = std::string(SL_GAME_BINARY) +
                            " --project " SL_SOURCE_DIR " --headless --trace - " + args +
                            " 2>/dev/null";
    FILE* pipe = popen(cmd.c_str(), "r");
    std::string out;
    std::array<char, 4096> buf{};
    while (size_t n = fread(buf.data(), 1, buf.size(), pipe))
        out.append(buf.data(), n);
    EXPECT_EQ(pclose(pipe), 0);
    std::vector<std::string> lines;
    for (size_t at = 0, end; (end = out.find('\n', at)) != std::string::npos; at = end + 1)
        lines.push_back(out.substr(at, end - at));
    return lines;
}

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
    const auto lines =
        RunTraced("--scene-file " SL_FIXTURES_DIR "/body/carry_level.json --frames 40");
    EXPECT_TRUE(Events(lines, "body").empty());
    const auto state = Events(lines, "state");
    ASSERT_EQ(state.size(), 1u);
    EXPECT_NE(state[0].find("\"filled\":false"), std::string::npos) << state[0];
}
