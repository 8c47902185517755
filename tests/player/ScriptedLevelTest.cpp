// The game binary plays the fixture levels headless with scripted input: the body carries the
// cake onto the plate, the door opens, the player walks into the goal and the next scene loads
// after the win sound (or, when that scene cannot load, the first scene); walking into spikes
// reloads the level after the lose sound, also a level started from its file.

#include "data/TempTree.h"
#include "platform/audio/SoundFile.h"
#include "support/GameBinary.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using testing::HasSubstr;

namespace {

// Every test gets its own copy of the fixture project, runs the game binary on it as a separate
// process and judges the run only by the lines that come back. Of picks the trace events of one
// kind, FrameOf reads the frame an event happened in, and LogLines keeps what is not trace. Since
// the copy belongs to the test, a test may add or overwrite project files without touching the
// fixtures.
class ScriptedLevel : public testing::Test {
protected:
    ScriptedLevel() {
        // The fixture project with its sounds written beside it.
        std::filesystem::copy(SL_FIXTURES_DIR "/player/project", project.Dir(),
                              std::filesystem::copy_options::recursive);
        std::filesystem::create_directories(project.Path("assets/sfx"));
        // The lengths set the frame gaps the tests expect: at 60 frames a second the win sound
        // lasts 60 frames and the lose sound 30 (48000 * 0.5 = 24000 samples). Changing one means
        // changing those bounds.
        for (auto [name, seconds] : {std::pair{"win", 1.0f}, {"lose", 0.5f}, {"door", 0.1f}}) {
            const sl::SoundData tone{
                48000, 1, std::vector<float>(static_cast<size_t>(48000 * seconds), 0.2f)};
            std::string error;
            // EXPECT rather than ASSERT, because a constructor cannot use the return that ASSERT
            // makes on failure.
            EXPECT_TRUE(
                sl::SoundFile::Write(project.Path(std::string("assets/sfx/") + name + ".wav"), tone,
                                     sl::SoundFileFormat::Wav, error))
                << error;
        }
    }

    // Drops stderr, so a test that uses this cannot see error lines; use RunFrom with " 2>&1" for
    // those.
    std::vector<std::string> Run(const std::string& scene, const std::string& input, int frames) {
        return RunFrom("--scene " + scene, input, frames, " 2>/dev/null");
    }
    // `start` names the first scene (--scene or --scene-file); stderr goes where `redirect`
    // says.
    std::vector<std::string> RunFrom(const std::string& start, const std::string& input, int frames,
                                     const std::string& redirect) {
        // The scripted input is read from the fixtures directory, while the project is the test's
        // copy. The redirect goes last and must bring its own leading space.
        const sl::test::GameRun run =
            sl::test::RunGameBinary("--project " + project.Dir() + " --headless --trace - " +
                                    start + " --input " SL_FIXTURES_DIR "/player/" + input +
                                    " --frames " + std::to_string(frames) + redirect);
        // A bad exit code fails the test, but the lines are still returned so that the later
        // checks can show how far the run got.
        EXPECT_EQ(run.exitCode, 0);
        return run.Lines();
    }
    // The lines that are not trace events: what the game wrote to stderr.
    static std::vector<std::string> LogLines(const std::vector<std::string>& lines) {
        std::vector<std::string> out;
        // A trace event is a JSON object on one line, so its first character tells it from log
        // text.
        for (const std::string& l : lines)
            if (!l.starts_with("{")) out.push_back(l);
        return out;
    }
    void Overwrite(const std::string& file, const std::string& text) {
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before the game is started.
        std::ofstream(project.Path(file), std::ios::trunc) << text;
    }
    static std::vector<std::string> Of(const std::vector<std::string>& lines,
                                       const std::string& event) {
        std::vector<std::string> out;
        // The closing quote is part of the pattern, so an event whose name merely begins with the
        // wanted one does not match. The pattern has no space after the colon and depends on the
        // trace being written that way. Matches keep the order of the run.
        for (const std::string& l : lines)
            if (l.find("\"event\":\"" + event + "\"") != std::string::npos) out.push_back(l);
        return out;
    }
    static int FrameOf(const std::string& line) {
        // Reads the number after the first colon, so the frame must be the first field of the
        // line. stoi stops at the comma: a first field of 42 gives 42.
        return std::stoi(line.substr(line.find(':') + 1));
    }

    sl::test::TempTree project;
};

TEST_F(ScriptedLevel, CarryingTheCakeOpensTheDoorAndTheGoalLoadsTheNextSceneAfterTheWinSound) {
    const auto lines = Run("Level", "goal.input", 300);
    // The plate fills early; the door sounds once.
    const auto sounds = Of(lines, "sound");
    // ElementsAre fixes both count and order: a second door sound, or a win sound before the door,
    // would fail here. The indexing of sounds[1] below relies on it.
    ASSERT_THAT(sounds, testing::ElementsAre(HasSubstr("\"cue\":\"Door\""),
                                             HasSubstr("\"cue\":\"Win\",\"clip\":\"win\"")));
    const auto notices = Of(lines, "notify");
    // Must stop the test when it fails, since back() on an empty vector is undefined.
    ASSERT_FALSE(notices.empty());
    EXPECT_THAT(notices.back(), HasSubstr("\"name\":\"ShowDie\""));
    const auto messages = Of(lines, "message");
    ASSERT_EQ(messages.size(), 1u) << "the goal, touched once";
    EXPECT_THAT(messages[0],
                HasSubstr("\"name\":\"MsgGoal\",\"object\":\"Player\",\"arg\":\"Next\""));
    // The notification and the message come from the same touch of the goal, so they carry the
    // same frame.
    EXPECT_EQ(FrameOf(notices.back()), FrameOf(messages[0]));

    const auto scenes = Of(lines, "scene");
    // The first scene event is the level the run started in, the second is the load under test.
    ASSERT_EQ(scenes.size(), 2u);
    EXPECT_THAT(scenes[1], HasSubstr("\"name\":\"Next\""));
    const int goal = FrameOf(messages[0]), win = FrameOf(sounds[1]), next = FrameOf(scenes[1]);
    // 0.2 s * 60 frames = 12 frames.
    EXPECT_EQ(win - goal, 12) << "0.2 s after the goal";
    // One second is 60 frames; the bounds leave one frame below that and two above.
    EXPECT_GE(next - win, 59) << "not before the one-second win sound has ended";
    EXPECT_LE(next - win, 62);
    const auto state = Of(lines, "state");
    ASSERT_EQ(state.size(), 1u);
    EXPECT_THAT(state[0], HasSubstr("\"scene\":\"Next\""));
}

TEST_F(ScriptedLevel, WalkingIntoSpikesReloadsTheLevelAfterTheLoseSound) {
    const auto lines = Run("Hazard", "hazard.input", 130);
    const auto messages = Of(lines, "message");
    // Only the first message is pinned, not how many arrive.
    ASSERT_FALSE(messages.empty());
    EXPECT_THAT(messages[0], HasSubstr("\"name\":\"MsgDie\",\"object\":\"Player\""));
    const auto sounds = Of(lines, "sound");
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_THAT(sounds[0], HasSubstr("\"cue\":\"Lose\""));
    const auto notices = Of(lines, "notify");
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_THAT(notices[0], HasSubstr("\"name\":\"ShowDie\"")) << "the death popup";
    const auto scenes = Of(lines, "scene");
    ASSERT_EQ(scenes.size(), 2u);
    EXPECT_THAT(scenes[1], HasSubstr("\"name\":\"Hazard\""));
    // Half a second is 30 frames, with one frame of slack. There is no upper bound here; the run's
    // 130 frames are the limit.
    EXPECT_GE(FrameOf(scenes[1]) - FrameOf(sounds[0]), 29) << "after the half-second sound";
    const auto state = Of(lines, "state");
    ASSERT_EQ(state.size(), 1u);
    EXPECT_THAT(state[0], HasSubstr("\"player\":{"));
    EXPECT_THAT(state[0], HasSubstr("\"dead\":false")) << "the level was built again";
    // One block out of four is the body as the level builds it, so nothing of the dead character
    // was carried over.
    EXPECT_THAT(state[0], HasSubstr("\"body\":{\"blocks\":1,\"maxBlocks\":4}"));
}

TEST_F(ScriptedLevel, DyingInALevelStartedFromItsFileReloadsThatFile) {
    // A copy that the project does not list, so only its file can bring it back.
    std::filesystem::copy_file(project.Path("scenes/hazard.json"),
                               project.Path("scenes/hazard_copy.json"));
    // stderr is merged into the output here so that a complaint about the reload would show up in
    // LogLines.
    const auto lines = RunFrom("--scene-file " + project.Path("scenes/hazard_copy.json"),
                               "hazard.input", 130, " 2>&1");
    EXPECT_THAT(LogLines(lines), testing::IsEmpty());
    const auto scenes = Of(lines, "scene");
    ASSERT_EQ(scenes.size(), 2u);
    // The name is the file's stem, not "Hazard", which tells a reload of the copy from a load of
    // the listed level.
    EXPECT_THAT(scenes[1], HasSubstr("\"name\":\"hazard_copy\""));
    const auto state = Of(lines, "state");
    ASSERT_EQ(state.size(), 1u);
    EXPECT_THAT(state[0], HasSubstr("\"dead\":false")) << "the file was read again";
}

TEST_F(ScriptedLevel, AWonLevelWhoseNextSceneCannotLoadGoesBackToTheFirstScene) {
    struct Case {
        const char* what;
        const char* file;
        std::string text;  // what the file is made to hold
        const char* named; // what the error line names
    };
    std::stringstream level;
    // Streaming the buffer reads the whole file into the string stream; the temporary ifstream
    // lives until the end of the statement.
    level << std::ifstream(SL_FIXTURES_DIR "/player/project/scenes/level.json").rdbuf();
    std::string nowhere = level.str();
    const std::string goal = "\"m_messageString\": \"Next\"";
    // Guards the replace below, which would throw on npos if the fixture's goal text were changed.
    ASSERT_NE(nowhere.find(goal), std::string::npos);
    nowhere.replace(nowhere.find(goal), goal.size(), "\"m_messageString\": \"Nowhere\"");
    // The two cases fail at different points: in the first the level asks for a name the project
    // does not list, in the second the name is listed but its file ends in the middle of the JSON.
    for (const Case& c : {Case{"a name not in the list", "scenes/level.json", nowhere, "Nowhere"},
                          Case{"a broken file", "scenes/next.json", "{ \"objects\": [", "next"}}) {
        SCOPED_TRACE(c.what);
        Overwrite(c.file, c.text);
        const auto lines = RunFrom("--scene Level", "goal.input", 300, " 2>&1");
        const auto errors = LogLines(lines);
        ASSERT_EQ(errors.size(), 1u) << "one line";
        EXPECT_THAT(errors[0], HasSubstr(c.named));
        // The single line has to name both the scene that failed and the one loaded instead.
        EXPECT_THAT(errors[0], HasSubstr("Start"));
        const auto scenes = Of(lines, "scene");
        ASSERT_EQ(scenes.size(), 2u);
        EXPECT_THAT(scenes[1], HasSubstr("\"name\":\"Start\""));
        const auto state = Of(lines, "state");
        ASSERT_EQ(state.size(), 1u);
        EXPECT_THAT(state[0], HasSubstr("\"scene\":\"Start\""));
        // Puts the fixture's file back before the next case. Otherwise level.json would still ask
        // for "Nowhere" and the broken next.json would never be tried.
        std::filesystem::copy_file(SL_FIXTURES_DIR "/player/project/" + std::string(c.file),
                                   project.Path(c.file),
                                   std::filesystem::copy_options::overwrite_existing);
    }
}

} // namespace
