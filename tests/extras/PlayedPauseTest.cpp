// The shipped game played by its binary as a player meets the pause, the focus and the sounds:
// the title's ambience keeps playing, sounds play on through a pause, nothing of the level
// goes on behind the menu, the press that closes it stays there, Escape held quits a level
// and the title, paused too, the frozen level shows dimmed behind the menu, and the face line
// is a debug one.

#include "data/TempTree.h"
#include "platform/render/Canvas.h"
#include "platform/render/DrawContext.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteLibrary.h"
#include "support/GameBinary.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

using testing::HasSubstr;

namespace {

// One trace line, read back.
struct Event {
    int frame = -1;
    std::string event, line;
};

std::string Field(const std::string& line, const std::string& key) {
    const std::string tag = "\"" + key + "\":";
    const size_t at = line.find(tag);
    if (at == std::string::npos) return "";
    size_t from = at + tag.size();
    if (line[from] == '"') return line.substr(from + 1, line.find('"', from + 1) - from - 1);
    return line.substr(from, line.find_first_of(",}", from) - from);
}

class PlayedGame : public testing::Test {
protected:
    // Plays `scene` (the title when empty) headless for `frames` with `script` as input.
    std::vector<Event> Play(const std::string& scene, int frames, const std::string& script,
                            const std::string& extra = "") {
        files.Write("play.input", script);
        const sl::test::GameRun run = sl::test::RunGameBinary(
            "--project " SL_SOURCE_DIR " --headless --trace - --frames " + std::to_string(frames) +
            (scene.empty() ? "" : " --scene " + scene) + " --input " + files.Path("play.input") +
            " " + extra + " 2>&1");
        EXPECT_EQ(run.exitCode, 0) << run.out;
        output = run.Lines();
        std::vector<Event> events;
        for (const std::string& l : output) {
            const std::string frame = Field(l, "frame");
            if (!frame.empty()) events.push_back({std::stoi(frame), Field(l, "event"), l});
        }
        return events;
    }

    // The frames of the events `event` whose line holds `with`.
    static std::vector<int> Frames(const std::vector<Event>& events, const std::string& event,
                                   const std::string& with = "") {
        std::vector<int> out;
        for (const Event& e : events)
            if (e.event == event && e.line.find(with) != std::string::npos) out.push_back(e.frame);
        return out;
    }

    // Draws `frame` of a play of `scene` and reads it back 1:1.
    std::unique_ptr<sl::Canvas> Shot(const std::string& scene, int frame,
                                     const std::string& script) {
        files.Write("shot.input", script);
        const std::string file = files.Path("shot" + std::to_string(frame) + ".png");
        const sl::test::GameRun run = sl::test::RunGameBinary(
            "--project " SL_SOURCE_DIR " --headless --scene " + scene + " --frames " +
            std::to_string(frame) + " --input " + files.Path("shot.input") + " --screenshot " +
            std::to_string(frame) + ":" + file + " 2>&1");
        EXPECT_EQ(run.exitCode, 0) << run.out;
        sl::SpriteLibrary::SetRoot(files.Dir());
        const sl::Sprite shot = sl::Sprite::Load(std::filesystem::path(file).filename());
        if (run.exitCode != 0 || shot.IsPlaceholder()) return nullptr;
        const int w = sl::Canvas::kWidth, h = sl::Canvas::kHeight;
        auto c = sl::Canvas::CreateSoftware(w, h);
        sl::DrawContext(*c, sl::View{{0, 0}, 1, w, h}).DrawSprite(shot, {});
        return c;
    }

    sl::test::TempTree files;
    std::vector<std::string> output;
};

constexpr const char* kPauseAt10 = "10 down Pause\n11 up Pause\n";

TEST_F(PlayedGame, TheTitlesAmbienceKeepsPlayingWhileItsOneShotsEnd) {
    const auto events = Play("", 180, "");
    EXPECT_THAT(Frames(events, "sound", "\"clip\":\"ambience\""), testing::SizeIs(1));
    EXPECT_THAT(Frames(events, "soundend", "\"clip\":\"ambience\""), testing::IsEmpty())
        << "the first scene's load fades nothing out";
    EXPECT_THAT(Frames(events, "soundend", "\"clip\":\"sting\""), testing::SizeIs(1))
        << "a one-shot's end is seen";
}

TEST_F(PlayedGame, SoundsPlayOnThroughAPause) {
    // A jump, the pause two frames later, the unpause at frame 100.
    const auto events = Play("Walk", 160,
                             "20 down Jump\n21 up Jump\n22 down Pause\n23 up Pause\n"
                             "100 down Pause\n101 up Pause\n");
    for (const char* loop : {"music", "ambience"})
        EXPECT_THAT(Frames(events, "soundend", std::string("\"clip\":\"") + loop + "\""),
                    testing::IsEmpty())
            << loop;
    const std::vector<int> jumpEnd = Frames(events, "soundend", "\"clip\":\"jump\"");
    ASSERT_THAT(jumpEnd, testing::SizeIs(1));
    EXPECT_GE(jumpEnd[0], 100) << "its record waits for the upkeep, which the pause stops";
}

TEST_F(PlayedGame, EverySoundEndInTheTraceFollowsItsTracedStartAcrossARewind) {
    // A growth's sound, then a rewind to just after it: the replay starts that sound again,
    // unheard and untraced, and it is still playing when the replay ends. Its end is not
    // traced either.
    const auto events =
        Play("Walk", 200, "61 down ExpandUp\n62 up ExpandUp\n127 down Rewind\n129 up Rewind\n");
    ASSERT_THAT(Frames(events, "rewind"), testing::SizeIs(testing::Ge(1u)));
    std::map<std::string, int> playing;
    for (const Event& e : events) {
        if (e.event == "sound") ++playing[Field(e.line, "clip")];
        if (e.event != "soundend") continue;
        const std::string clip = Field(e.line, "clip");
        EXPECT_GT(playing[clip]--, 0)
            << "an end of " << clip << " at frame " << e.frame << " with no traced start before it";
    }
}

TEST_F(PlayedGame, ADeathWhilePausedWaitsForTheUnpauseBeforeTheLevelStartsOver) {
    // Into the spikes; paused while the death sequence waits on its sound.
    const auto events = Play("Spikes", 700,
                             "1 axis Horizontal 1\n140 down Pause\n141 up Pause\n"
                             "500 down Pause\n501 up Pause\n");
    const std::vector<int> loads = Frames(events, "scene", "\"name\":\"Spikes\"");
    ASSERT_GE(loads.size(), 2u);
    EXPECT_GE(loads[1], 500) << "no scene loads while paused";
    for (const Event& e : events) {
        if (e.frame <= 141 || e.frame >= 500) continue;
        EXPECT_THAT(e.event, testing::Not(testing::AnyOf("scene", "sound", "body")))
            << "nothing of the level goes on behind the menu: " << e.line;
    }
}

TEST_F(PlayedGame, ThePressThatClosesTheMenuDoesNotReachTheGame) {
    // Jump chooses "Resume" at frame 30; the jump at frame 60 is the game's.
    const auto events = Play("Walk", 100,
                             std::string(kPauseAt10) + "30 down Jump\n31 up Jump\n60 down Jump\n"
                                                       "61 up Jump\n");
    EXPECT_THAT(Frames(events, "sound", "\"cue\":\"Jump\""), testing::ElementsAre(60));
}

TEST_F(PlayedGame, EscapeHeldForMoreThanOneAndAHalfSecondsQuitsALevelAndTheTitlePausedOrNot) {
    for (const char* scene : {"Walk", ""}) {
        for (const std::string pause : {"", kPauseAt10}) {
            SCOPED_TRACE(std::string(*scene ? scene : "title") + (pause.empty() ? "" : ", paused"));
            const auto events = Play(scene, 200, pause + "20 key Escape down\n");
            const std::vector<int> quits = Frames(events, "quit");
            ASSERT_THAT(quits, testing::SizeIs(1)) << "real time counts while the clock stands";
            EXPECT_GE(quits[0], 20 + 90) << "not before 1.5 s";
        }
    }
}

TEST_F(PlayedGame, TheFrozenLevelShowsDimmedBehindThePauseMenuAndTheSettingsWithTheHudUnderTheDim) {
    // The level has faded in by frame 40; it is paused at 41 and drawn at 60. The settings
    // are the pause menu's fifth line: four steps down, then Jump.
    std::string toSettings = "41 down Pause\n42 up Pause\n";
    for (int f = 44; f < 52; f += 2)
        toSettings +=
            std::to_string(f) + " down ExpandDown\n" + std::to_string(f + 1) + " up ExpandDown\n";
    toSettings += "53 down Jump\n54 up Jump\n";
    const auto before = Shot("Walk", 40, "");
    for (const auto& [name, script] : {std::pair{"pause menu", "41 down Pause\n42 up Pause\n"},
                                       std::pair{"settings", toSettings.c_str()}}) {
        SCOPED_TRACE(name);
        const auto paused = Shot("Walk", 60, script);
        ASSERT_TRUE(before && paused);
        const auto dimmed = [&](int x, int y) {
            const sl::Color a = before->PixelAt(x, y), b = paused->PixelAt(x, y);
            const float ratio = (b.r + b.g + b.b) / (a.r + a.g + a.b);
            return ratio > 0.25f && ratio < 0.55f;
        };
        EXPECT_TRUE(dimmed(24, 20)) << "the HUD's indicator";
        EXPECT_TRUE(dimmed(320, 214)) << "the head";
        EXPECT_TRUE(dimmed(600, 6)) << "the sky";
    }
}

TEST_F(PlayedGame, TheFaceLineIsWrittenInDebugBuildsOnly) {
    const std::string grow = "10 down ExpandUp\n11 up ExpandUp\n";
    Play("Climb", 30, grow);
    EXPECT_THAT(output, testing::Not(testing::Contains(HasSubstr("playing with length"))));
    Play("Climb", 30, grow, "--debug-build");
    EXPECT_THAT(output, testing::Contains(HasSubstr("playing with length")));
}

} // namespace
