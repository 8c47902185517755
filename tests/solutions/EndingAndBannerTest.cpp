// Around the levels, played by the game binary: the Finale's solution leads to the ending,
// which returns to the title on Jump (not in its first second) or by itself, and whose credits
// stand clear of the background's moon; a level shows its number and name as it is entered,
// not again on a restart; hints name the controls from the bindings in force.

#include "platform/data/Project.h"
#include "support/GameBinary.h"
#include "support/GameShot.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

using testing::HasSubstr;

namespace {

struct Event {
    int frame;
    std::string line;
};

// The trace of a headless run of the game with `args`.
std::vector<std::string> Play(const std::string& args) {
    const sl::test::GameRun run =
        sl::test::RunGameBinary("--project " SL_SOURCE_DIR " --headless --trace - " + args);
    EXPECT_EQ(run.exitCode, 0) << run.out;
    return run.Lines();
}

// Its lines of `event`.
std::vector<Event> Of(const std::vector<std::string>& trace, const std::string& event) {
    std::vector<Event> out;
    for (const std::string& l : trace)
        if (l.find("\"event\":\"" + event + "\"") != std::string::npos)
            out.push_back({std::stoi(l.substr(l.find(':') + 1)), l});
    return out;
}

std::vector<Event> Events(const std::string& args, const std::string& event) {
    return Of(Play(args), event);
}

std::string Scene(const Event& e) {
    const size_t at = e.line.find("\"name\":\"") + 8;
    return e.line.substr(at, e.line.find('"', at) - at);
}

// A level's solution followed by more lines, as a script file of this test process's own
// (the tests run in parallel processes, and several write the same script).
std::string Script(const std::string& name, const std::string& level, const std::string& more) {
    std::ifstream in(SL_SOURCE_DIR "/tests/solutions/" + level + ".input");
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    const std::filesystem::path file =
        testing::TempDir() + name + "-" + std::to_string(getpid()) + ".input";
    std::ofstream(file) << text << more;
    return file.string();
}

int EndingLoadFrame() {
    const auto scenes = Events(
        "--scene Finale --frames 2000 --input " + Script("finale_only", "Finale", ""), "scene");
    for (const Event& e : scenes)
        if (Scene(e) == "Ending") return e.frame;
    ADD_FAILURE() << "the Finale's solution does not reach the ending";
    return 0;
}

TEST(Ending, FollowsTheFinaleAndReturnsToTheTitleAfterItsTime) {
    const int ending = EndingLoadFrame();
    const auto scenes = Events("--scene Finale --frames " + std::to_string(ending + 800) +
                                   " --input " + Script("finale_wait", "Finale", ""),
                               "scene");
    ASSERT_EQ(scenes.size(), 3u);
    EXPECT_EQ(Scene(scenes[1]), "Ending");
    EXPECT_EQ(Scene(scenes[2]), "Title");
    EXPECT_EQ(scenes[2].frame - ending, 12 * 60) << "twelve seconds of credits";
}

TEST(Ending, ReturnsToTheTitleOnJumpButNotInItsFirstSecond) {
    const int ending = EndingLoadFrame();
    const auto at = [&](int after, const char* what) {
        return std::to_string(ending + after) + " " + what + " Jump\n";
    };
    const std::string more = at(20, "down") + at(21, "up") + at(90, "down") + at(91, "up");
    const auto scenes = Events("--scene Finale --frames " + std::to_string(ending + 120) +
                                   " --input " + Script("finale_jump", "Finale", more),
                               "scene");
    ASSERT_EQ(scenes.size(), 3u);
    EXPECT_EQ(Scene(scenes[2]), "Title");
    EXPECT_EQ(scenes[2].frame, ending + 90);
}

// The credits are white: over the pale moon of the background they could not be read.
TEST(Ending, TheCreditsStandClearOfTheMoon) {
    const auto shot =
        sl::test::GameShot("shots", "ending.png", 60, "--headless --scene Ending --frames 60");
    ASSERT_TRUE(shot);
    int moon = 0, white = 0;
    for (int y = 156; y < 244; ++y)
        for (int x = 426; x < 514; ++x) {
            const sl::Color p = shot->PixelAt(x, y);
            moon += p.r > 0.9f && p.g > 0.75f && p.b < 0.55f ? 1 : 0;
            white += std::min({p.r, p.g, p.b}) > 0.92f ? 1 : 0;
        }
    EXPECT_GT(moon, 2000) << "the moon is not where this test looks for it";
    EXPECT_EQ(white, 0) << "text over the moon";
}

int ListPlace(const std::string& scene) {
    const sl::Project project = sl::Project::Load(SL_SOURCE_DIR);
    for (size_t i = 0; i < project.scenes.size(); ++i)
        if (project.scenes[i].name == scene) return static_cast<int>(i);
    return -1;
}

TEST(LevelBanner, ShowsTheNumberAndNameOfEachLevelEnteredThenGoes) {
    const auto trace = Play("--scene Walk --frames 2000 --input " + Script("walk_on", "Walk", ""));
    const auto banners = Of(trace, "banner");
    const auto scenes = Of(trace, "scene");
    ASSERT_EQ(scenes.size(), 2u);
    const std::string next = Scene(scenes[1]);
    ASSERT_EQ(banners.size(), 4u);
    EXPECT_THAT(banners[0].line,
                HasSubstr("\"text\":\"Level " + std::to_string(ListPlace("Walk")) + " - Walk\""));
    EXPECT_EQ(banners[0].frame, 1) << "the first scene's first frame";
    EXPECT_THAT(banners[1].line, HasSubstr("\"shown\":false"));
    EXPECT_EQ(banners[1].frame, 181) << "three seconds, the last one fading";
    EXPECT_THAT(banners[2].line,
                HasSubstr("Level " + std::to_string(ListPlace(next)) + " - " + next + "\""));
    EXPECT_EQ(banners[2].frame, scenes[1].frame);
    EXPECT_THAT(banners[3].line, HasSubstr("\"shown\":false"));
}

TEST(LevelBanner, IsNotShownAgainOnARestartAndNotOnTheTitle) {
    const std::filesystem::path file =
        std::filesystem::path(SL_GAME_BINARY).parent_path() / "restart.input";
    std::ofstream(file) << "300 down Restart\n301 up Restart\n";
    const auto trace = Play("--scene Walk --frames 400 --input " + file.string());
    EXPECT_EQ(Of(trace, "scene").size(), 2u) << "restarted";
    EXPECT_EQ(Of(trace, "banner").size(), 2u) << "shown and gone once";
    EXPECT_TRUE(Events("--frames 60", "banner").empty()) << "the title";
}

TEST(ControlHint, NamesTheKeysOfTheBindingsInForce) {
    const std::string scene = "--frames 2 --scene-file " SL_FIXTURES_DIR "/input/hint_scene.json";
    const auto trace = Play(scene);
    const auto hints = Of(trace, "hint");
    ASSERT_EQ(hints.size(), 1u);
    EXPECT_THAT(hints[0].line, HasSubstr("\"text\":\"Walk: A / D. Jump: Space or W. {Fly}\""));
    const auto own =
        Events(scene + " --bindings " SL_FIXTURES_DIR "/input/hint_bindings.json", "hint");
    ASSERT_EQ(own.size(), 1u);
    EXPECT_THAT(own[0].line, HasSubstr("\"text\":\"Walk: J / L. Jump: K. {Fly}\""));
    const auto warnings = Of(trace, "log");
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_THAT(warnings[0].line, HasSubstr("no control {Fly}"));
}

// Every hint of the game's levels names controls the game has.
TEST(ControlHint, TheLevelsHintsNameOnlyKnownControls) {
    const sl::Project project = sl::Project::Load(SL_SOURCE_DIR);
    for (const sl::SceneEntry& s : project.scenes)
        for (const Event& e : Events("--frames 1 --scene " + s.name, "log"))
            EXPECT_THAT(e.line, testing::Not(HasSubstr("no control"))) << s.name;
}

} // namespace
