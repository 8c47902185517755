// The game's own content, played by the game binary: every level's recorded solution reaches
// the next scene with the sounds and notifications that the level is about, and ends in the
// same state every time; the title starts the first level; all solutions in a row play the
// whole game back to the title; the level check passes on the project and names each fault of
// a bad one; the first frame of every level draws the player, the ground, the sky and the HUD,
// and its last is faded to black.

#include "platform/math/Vec.h"
#include "platform/render/Canvas.h"
#include "support/GameBinary.h"
#include "support/GameShot.h"

#include <gmock/gmock.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using testing::HasSubstr;

namespace {

struct Output {
    int code = -1;
    std::vector<std::string> lines;
};

Output RunGame(const std::string& args) {
    const sl::test::GameRun run =
        sl::test::RunGameBinary("--project " SL_SOURCE_DIR " " + args + " 2>&1");
    return {run.exitCode, run.Lines()};
}

bool IsEvent(const std::string& line, const std::string& event) {
    return line.find("\"event\":\"" + event + "\"") != std::string::npos;
}

// What a cue or notification line names.
std::string Named(const std::string& line, const std::string& key) {
    const std::string tag = "\"" + key + "\":\"";
    const size_t at = line.find(tag);
    if (at == std::string::npos) return "";
    const size_t from = at + tag.size();
    return line.substr(from, line.find('"', from) - from);
}

// 64-bit FNV-1a: small, stable, enough to notice any change in a state line.
uint64_t Hash(const std::string& text) {
    uint64_t h = 14695981039346656037ull;
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

// `expected` appears within `seen` in order, other entries between allowed.
bool InOrder(const std::vector<std::string>& seen, const std::vector<std::string>& expected) {
    size_t next = 0;
    for (const std::string& s : seen)
        if (next < expected.size() && s == expected[next]) ++next;
    return next == expected.size();
}

struct Solution {
    const char* scene;
    const char* next;
    int loadFrame; // the frame on which the next scene loads
    std::vector<std::string> sounds;
    std::vector<std::string> notices;
    uint64_t stateHash;
};

void PrintTo(const Solution& s, std::ostream* os) {
    *os << s.scene;
}

const std::vector<Solution>& Solutions() {
    static const std::vector<Solution> table = {
        {"Walk", "Reach", 375, {"Jump", "Win"}, {"ShowCtrl", "ShowDie"}, 11597549386746143925ull},
        {"Reach", "Climb", 313, {"Grow", "Win"}, {"ShowCtrl", "ShowDie"}, 2786581459132526306ull},
        {"Climb",
         "Tower",
         390,
         {"Grow", "Shrink", "Win"},
         {"ShowCtrl", "ShowDie"},
         8501033589476314367ull},
        {"Tower",
         "Bridge",
         432,
         {"Grow", "Shrink", "Win"},
         {"ShowCtrl", "ShowDie"},
         11822733571945466101ull},
        {"Bridge",
         "Crouch",
         527,
         {"Grow", "Shrink", "Win"},
         {"ShowCtrl", "ShowDie"},
         12595331636958367834ull},
        {"Crouch",
         "Burrow",
         536,
         {"Grow", "Shrink", "Win"},
         {"ShowCtrl", "ShowDie"},
         5875470428085370045ull},
        {"Burrow",
         "Carry",
         585,
         {"Grow", "Shrink", "Win"},
         {"ShowCtrl", "ShowDie"},
         8932447007711293238ull},
        {"Carry",
         "Kinds",
         422,
         {"Grow", "PickUp", "Shrink", "Fill", "Door", "Win"},
         {"ShowCtrl", "ShowDie"},
         17586312062088623708ull},
        {"Kinds",
         "Handover",
         532,
         {"PickUp", "Fill", "Grow", "PickUp", "Shrink", "Fill", "Door", "Win"},
         {"ShowCtrl", "ShowDie"},
         17734899794355842482ull},
        {"Handover",
         "Pair",
         394,
         {"PickUp", "Grow", "Shrink", "Fill", "Door", "Win"},
         {"ShowCtrl", "ShowDie"},
         4351613300127706716ull},
        {"Pair",
         "Spikes",
         452,
         {"PickUp", "Grow", "PickUp", "Fill", "Shrink", "Jump", "Fill", "Door", "Win"},
         {"ShowCtrl", "ShowDie"},
         12227657861800434122ull},
        {"Spikes",
         "Thorns",
         371,
         {"Grow", "Shrink", "Jump", "Win"},
         {"ShowCtrl", "ShowDie"},
         10729908933065644683ull},
        {"Thorns",
         "Crusher",
         233,
         {"Grow", "Win"},
         {"ShowCtrl", "ShowDie"},
         5583813405344108914ull},
        {"Crusher",
         "Lotion",
         556,
         {"Grow", "Shrink", "Win"},
         {"ShowCtrl", "ShowDie"},
         11544717160098253636ull},
        {"Lotion",
         "Summit",
         467,
         {"Lotion", "Grow", "Shrink", "Jump", "Win"},
         {"ShowCtrl", "ShowDie"},
         13430989362294861798ull},
        {"Summit",
         "Branch",
         590,
         {"Lotion", "Grow", "Shrink", "Lotion", "Grow", "Shrink", "Jump", "Win"},
         {"ShowCtrl", "ShowDie"},
         5446074537123101758ull},
        {"Branch",
         "Fork",
         238,
         {"Grow", "PickUp", "Fill", "Door", "Grow", "Win"},
         {"ShowCtrl", "ShowDie"},
         11710586916911051424ull},
        {"Fork",
         "Diner",
         198,
         {"Grow", "PickUp", "Grow", "Fill", "Grow", "PickUp", "Grow", "Fill", "Door", "Grow",
          "Win"},
         {"ShowCtrl", "ShowDie"},
         6069377022532915313ull},
        {"Diner",
         "Finale",
         452,
         {"Grow", "Shrink", "Jump", "Win"},
         {"ShowCtrl", "ShowDie"},
         191201425995420493ull},
        {"Finale",
         "Ending",
         553,
         {"Lotion", "Grow", "PickUp", "Shrink", "Fill", "Door", "Grow", "Shrink", "Win"},
         {"ShowCtrl", "ShowDie"},
         10229274751842480270ull},
    };
    return table;
}

class LevelSolution : public testing::TestWithParam<Solution> {};

Output Play(const Solution& s, int frames) {
    return RunGame(std::string("--headless --trace - --scene ") + s.scene + " --frames " +
                   std::to_string(frames) + " --input " SL_SOURCE_DIR "/tests/solutions/" +
                   s.scene + ".input");
}

TEST_P(LevelSolution, ReachesTheNextSceneWithItsSoundsAndNotifications) {
    const Solution& s = GetParam();
    const Output out = Play(s, s.loadFrame + 1);
    ASSERT_EQ(out.code, 0);
    // Everything up to the next scene's load belongs to the level.
    std::vector<std::string> sounds, notices, scenes;
    bool left = false;
    for (const std::string& l : out.lines) {
        if (IsEvent(l, "scene")) {
            scenes.push_back(Named(l, "name"));
            if (scenes.back() != s.scene) {
                left = true;
                EXPECT_THAT(l, HasSubstr("\"frame\":" + std::to_string(s.loadFrame) + ","));
            }
        }
        if (left) continue;
        if (IsEvent(l, "sound")) sounds.push_back(Named(l, "cue"));
        if (IsEvent(l, "notify")) notices.push_back(Named(l, "name"));
        EXPECT_FALSE(IsEvent(l, "log") && l.find("\"level\":\"error\"") != std::string::npos) << l;
    }
    ASSERT_FALSE(scenes.empty());
    EXPECT_EQ(scenes.back(), s.next) << "the goal leads on";
    EXPECT_TRUE(InOrder(sounds, s.sounds)) << testing::PrintToString(sounds);
    EXPECT_TRUE(InOrder(notices, s.notices)) << testing::PrintToString(notices);
}

TEST_P(LevelSolution, EndsTheLevelWonInTheSameStateEveryTime) {
    const Solution& s = GetParam();
    const Output out = Play(s, s.loadFrame - 1);
    ASSERT_EQ(out.code, 0);
    std::string state;
    for (const std::string& l : out.lines)
        if (IsEvent(l, "state")) state = l;
    ASSERT_THAT(state, HasSubstr("\"won\":true"));
    ASSERT_THAT(state, HasSubstr(std::string("\"scene\":\"") + s.scene + "\""));
    EXPECT_EQ(Hash(state), s.stateHash) << state;
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelSolution, testing::ValuesIn(Solutions()),
                         [](const testing::TestParamInfo<Solution>& p) {
                             return std::string(p.param.scene);
                         });

TEST(Title, PlaysItsAnimationsSoundsAndStartsTheFirstLevelOnJump) {
    const Output out = RunGame("--headless --trace - --frames 202 --input " SL_SOURCE_DIR
                               "/tests/solutions/Title.input");
    ASSERT_EQ(out.code, 0);
    std::vector<std::string> sounds, notices, scenes, messages;
    for (const std::string& l : out.lines) {
        if (IsEvent(l, "sound")) sounds.push_back(Named(l, "cue"));
        if (IsEvent(l, "notify")) notices.push_back(Named(l, "name"));
        if (IsEvent(l, "scene")) scenes.push_back(Named(l, "name"));
        if (IsEvent(l, "message")) messages.push_back(Named(l, "name"));
    }
    EXPECT_THAT(scenes, testing::ElementsAre("Title", "Walk"));
    EXPECT_THAT(messages, testing::IsSupersetOf({"PlayAudioTolvane", "PlayAudioTitle", "PlayTextIn",
                                                 "PlayTextOut", "SetCanStart"}));
    EXPECT_TRUE(InOrder(sounds, {"Music", "Ambience", "Sting", "TextOut", "Title", "TextIn"}))
        << testing::PrintToString(sounds);
    EXPECT_THAT(notices, testing::Contains("ShowStartGame"));
}

TEST(Kinds, TheLockRefusesTheGemCarriedOverIt) {
    // On frame 66 the body stands over the lock with the gem.
    Solution kinds = Solutions()[8];
    ASSERT_STREQ(kinds.scene, "Kinds");
    const Output out = Play(kinds, 66);
    ASSERT_EQ(out.code, 0);
    std::string state;
    for (const std::string& l : out.lines) {
        EXPECT_FALSE(IsEvent(l, "sound") && Named(l, "cue") == "Fill") << l;
        if (IsEvent(l, "state")) state = l;
    }
    EXPECT_THAT(state, HasSubstr("\"x\":242.0"));
    EXPECT_THAT(state, HasSubstr("{\"name\":\"KeyTarget\",\"typeId\":\"Key\",\"filled\":false}"));
}

// The solutions one after the other in one run, each shifted to the frame its level loads on.
TEST(WholeGame, PlaysFromTheTitleThroughEveryLevelAndTheEndingBackToTheTitle) {
    std::string script = "200 down Jump\n201 up Jump\n";
    uint64_t start = 200; // the first level loads on frame 200
    std::vector<std::string> expected = {"Title"};
    for (const Solution& s : Solutions()) {
        expected.push_back(s.scene);
        // Axes stay as the last level left them; each solution starts from rest.
        script += std::to_string(start + 1) + " axis Horizontal 0\n";
        std::ifstream in(SL_SOURCE_DIR "/tests/solutions/" + std::string(s.scene) + ".input");
        for (std::string line; std::getline(in, line);) {
            if (line.empty() || line[0] == '#') continue;
            const size_t space = line.find(' ');
            script += std::to_string(start + std::stoull(line.substr(0, space))) +
                      line.substr(space) + "\n";
        }
        start += static_cast<uint64_t>(s.loadFrame);
    }
    // The ending's credits, left by Jump once they have shown for a second and a half.
    expected.push_back("Ending");
    start += 90;
    script += std::to_string(start) + " down Jump\n" + std::to_string(start + 1) + " up Jump\n";
    expected.push_back("Title");
    const std::filesystem::path file =
        std::filesystem::path(SL_GAME_BINARY).parent_path() / "whole_game.input";
    std::ofstream(file) << script;
    // The trace goes to a file of its own: a long run's log lines on stderr would interleave.
    const std::filesystem::path trace = file.parent_path() / "whole_game.trace";
    const Output out = RunGame("--headless --trace " + trace.string() + " --frames " +
                               std::to_string(start + 1) + " --input " + file.string());
    ASSERT_EQ(out.code, 0);
    std::vector<std::string> scenes;
    std::ifstream lines(trace);
    for (std::string l; std::getline(lines, l);)
        if (IsEvent(l, "scene")) scenes.push_back(Named(l, "name"));
    EXPECT_EQ(scenes, expected);
}

TEST(LevelCheck, PassesOnTheGameWithASummaryLine) {
    const Output out = RunGame("--check");
    EXPECT_EQ(out.code, 0);
    ASSERT_EQ(out.lines.size(), 1u) << testing::PrintToString(out.lines);
    EXPECT_THAT(out.lines[0], testing::MatchesRegex("level check: [0-9]+ scenes, all good"));
}

TEST(LevelCheck, NamesEachFaultOfABadProjectOnOneLine) {
    const Output out = RunGame("--check --project " SL_FIXTURES_DIR "/check/project");
    EXPECT_EQ(out.code, 2);
    const std::vector<std::string> expected = {
        "scenes/title.json: Splash: title names unknown scene 'Nowhere'",
        "scenes/level.json: Goal: goal names unknown scene 'Gone'",
        "scenes/level.json: level has 2 players, needs exactly one",
        "scenes/level.json: Player A: player has no BodyBlockManager",
        "scenes/level.json: Body: BodyBlockManager needs m_rootBlock and m_blockTemplate",
        "scenes/level.json: level has no HUD",
        "scenes/level.json: Main Camera: main camera has no FollowCamera",
        "scenes/level.json: level has no audio listener",
        "scenes/level.json: Plate: no carryable of target type 'Cake'",
        // Only a target right below the palette counts as filled, in the game as here.
        "scenes/level.json: Deep Plate: no carryable of target type 'Urn'",
        "level check: 12 faults in 3 scenes",
    };
    for (const std::string& line : expected)
        EXPECT_THAT(out.lines, testing::Contains(line));
    EXPECT_THAT(out.lines, testing::Contains(HasSubstr("broken.json: malformed JSON")));
    EXPECT_THAT(out.lines,
                testing::Contains(testing::AllOf(testing::StartsWith("scenes/level.json: "),
                                                 HasSubstr("assets/sfx/missing.wav"))))
        << "an asset that cannot be read";
    EXPECT_THAT(out.lines, testing::Not(testing::Contains(HasSubstr("Hazard"))))
        << "a tile that is no goal names no scene";
    EXPECT_THAT(out.lines, testing::Not(testing::Contains(HasSubstr("'Gem'"))))
        << "a carryable needs no target";
    EXPECT_THAT(out.lines, testing::Not(testing::Contains(HasSubstr("'Vase'"))))
        << "a target in the tile palette is filled from the start";
}

class LevelShot : public testing::TestWithParam<Solution> {};

bool Orange(sl::Color c) {
    return c.r > 0.7f && c.b < 0.5f && c.r > c.g;
} // head, HUD piece
bool Grass(sl::Color c) {
    return c.g > c.r && c.g > c.b;
}
bool Sky(sl::Color c) {
    return c.b > c.r && c.b > c.g;
}

// The sum of a frame's colours at points of a grid, from 0 (all black) to 3 a point.
float Brightness(const sl::Canvas& c) {
    float sum = 0;
    for (int y = 4; y < sl::Canvas::kHeight; y += 32)
        for (int x = 4; x < sl::Canvas::kWidth; x += 32) {
            const sl::Color p = c.PixelAt(x, y);
            sum += p.r + p.g + p.b;
        }
    return sum;
}

// A level opens black and fades in over half a second.
TEST_P(LevelShot, FadesInAndThenDrawsThePlayerOnTheGroundUnderTheSkyWithTheHud) {
    const Solution& s = GetParam();
    const std::string run = std::string("--headless --frames 32 --scene ") + s.scene;
    const auto first = sl::test::GameShot("shots", std::string(s.scene) + "_first.png", 1, run);
    const auto c = sl::test::GameShot("shots", std::string(s.scene) + ".png", 32, run);
    ASSERT_TRUE(first && c);
    EXPECT_LT(Brightness(*first), 0.05f * Brightness(*c)) << "the first frame is all but black";
    // The camera starts 40 units above the player: the head is 40 pixels below the centre,
    // the grass of the tile it stands on 32 further down.
    EXPECT_TRUE(Orange(c->PixelAt(320, 214))) << "the head";
    EXPECT_TRUE(Grass(c->PixelAt(320, 256))) << "the ground tile's grass";
    EXPECT_TRUE(Orange(c->PixelAt(24, 20))) << "the HUD's indicator";
    int sky = 0;
    for (int x : {200, 420, 500, 630})
        sky += Sky(c->PixelAt(x, 6)) ? 1 : 0;
    EXPECT_GE(sky, 3) << "the background";
}

// The closing fade covers the screen and stays so until the next level loads.
TEST_P(LevelShot, TheLastFrameOfTheLevelIsFadedToBlack) {
    const Solution& s = GetParam();
    const int last = s.loadFrame - 1;
    const auto c = sl::test::GameShot(
        "level_shots", std::string(s.scene) + "_last.png", last,
        std::string("--headless --scene ") + s.scene + " --frames " + std::to_string(last) +
            " --input " SL_SOURCE_DIR "/tests/solutions/" + s.scene + ".input");
    ASSERT_TRUE(c);
    EXPECT_EQ(Brightness(*c), 0);
}

// A filled place draws over the body: in Branch and Fork a block stands on the plate it filled,
// and the cake must show there, not the block's orange.
TEST(FilledPlace, ShowsOverTheBlockStandingOnIt) {
    struct Case {
        const char* scene;
        int frame; // the solution's last press, the body at rest over the plate
        int x, y;  // a point of the cake on the filled plate
    };
    for (const Case& k : {Case{"Branch", 131, 386, 190}, Case{"Fork", 91, 350, 198}}) {
        const auto c = sl::test::GameShot(
            "level_shots", std::string(k.scene) + "_filled.png", k.frame,
            std::string("--headless --scene ") + k.scene + " --frames " + std::to_string(k.frame) +
                " --input " SL_SOURCE_DIR "/tests/solutions/" + k.scene + ".input");
        ASSERT_TRUE(c) << k.scene;
        const sl::Color p = c->PixelAt(k.x, k.y);
        EXPECT_TRUE(p.r > 0.9f && p.b > 0.6f)
            << k.scene << ": (" << p.r << ", " << p.g << ", " << p.b << ") is not the cake";
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelShot, testing::ValuesIn(Solutions()),
                         [](const testing::TestParamInfo<Solution>& p) {
                             return std::string(p.param.scene);
                         });

// The character's template: arms at its sides, the root at its soles so that the crouch tests
// look at the legs and the body.
class Character : public LevelShot {
protected:
    // Orange pixels in the rows [top, bottom) of the columns just outside the body's sides.
    static int ArmPixels(const sl::Canvas& c, int top, int bottom, int x) {
        int n = 0;
        for (int y = top; y < bottom; ++y)
            n += Orange(c.PixelAt(x, y)) ? 1 : 0;
        return n;
    }
    static std::string StateAt(const std::string& scene, const std::string& input, int frame) {
        const Output out = RunGame("--headless --trace - --scene " + scene + " --frames " +
                                   std::to_string(frame) + " --input " + input);
        for (const std::string& l : out.lines)
            if (IsEvent(l, "state")) return l;
        return "";
    }
};

TEST_F(Character, ShowsShortArmsOnOneBlockAndLongArmsOnTheNeckOnceGrown) {
    const std::filesystem::path input =
        std::filesystem::path(SL_GAME_BINARY).parent_path() / "grow_up.input";
    // Once the level has faded in (half a second), the body grows.
    std::ofstream(input) << "40 down ExpandUp\n41 up ExpandUp\n";
    const std::string args = "--headless --scene Walk --frames 98 --input " + input.string();
    const auto one = sl::test::GameShot("shots", "arms_one.png", 39, args);
    const auto two = sl::test::GameShot("shots", "arms_two.png", 98, args);
    ASSERT_TRUE(one && two);
    // One block: the short arms beside the head, nothing hangs lower.
    for (int x : {303, 336}) {
        EXPECT_GE(ArmPixels(*one, 208, 221, x), 10) << "short arm at x " << x;
        EXPECT_EQ(ArmPixels(*one, 230, 248, x), 0) << "no long arm at x " << x;
    }
    // Two blocks (the camera has followed the body up): long arms reach down past the root.
    for (int x : {303, 336})
        EXPECT_GE(ArmPixels(*two, 236, 248, x), 10) << "long arm at x " << x;
}

TEST_F(Character, StaysCrouchedUnderTheCeilingAndStandsOnceOut) {
    // The Crouch solution lets go of the crouch on frame 100, inside the tunnel, and leaves
    // it on frame 390.
    const std::string input = SL_SOURCE_DIR "/tests/solutions/Crouch.input";
    for (int frame : {101, 102, 103, 150, 151, 200, 201, 300, 389})
        EXPECT_THAT(StateAt("Crouch", input, frame), HasSubstr("\"crouching\":true"))
            << "frame " << frame;
    EXPECT_THAT(StateAt("Crouch", input, 395), HasSubstr("\"crouching\":false"));
}

TEST_F(Character, ABumpOfTheHeadOnACeilingDoesNotCrouch) {
    // On Walk, a jump under the low ceiling near the start hits it with the head.
    const std::filesystem::path input =
        std::filesystem::path(SL_GAME_BINARY).parent_path() / "head_bump.input";
    std::ofstream(input) << "1 axis Horizontal 1\n18 down Jump\n19 up Jump\n";
    for (int frame : {20, 22, 24, 26, 28, 32, 36, 40}) {
        const std::string state = StateAt("Walk", input.string(), frame);
        EXPECT_THAT(state, HasSubstr("\"crouching\":false")) << "frame " << frame;
    }
    EXPECT_THAT(StateAt("Walk", input.string(), 26), HasSubstr("\"y\":79."))
        << "held under the ceiling, 16 above the floor";
}

TEST(WalkSound, PlaysWhileTheCharacterWalksOnGround) {
    const Output out =
        RunGame("--headless --trace - --scene Walk --frames 40 --input " SL_SOURCE_DIR
                "/tests/solutions/Walk.input");
    int walks = 0;
    for (const std::string& l : out.lines)
        walks += IsEvent(l, "sound") && Named(l, "cue") == "Walk" ? 1 : 0;
    EXPECT_GE(walks, 1);
}
} // namespace
