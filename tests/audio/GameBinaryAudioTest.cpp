// Runs the game binary headless on a small project whose first scene starts music and
// ambience, and reads the sounds from its trace.

#include "audio/AudioFixture.h"
#include "data/TempTree.h"
#include "platform/audio/SoundFile.h"
#include "support/GameBinary.h"

#include <gmock/gmock.h>


using namespace sl;
using sl::test::TempTree;
using testing::ElementsAre;
using testing::HasSubstr;

namespace {

// The redirect folds stderr into the captured text, so the trace and the plain error lines arrive
// in one string. The exit code goes out through the reference, as the return value is the text.
std::string RunGame(const std::string& args, int& exitCode) {
    const sl::test::GameRun run = sl::test::RunGameBinary(args + " 2>&1");
    exitCode = run.exitCode;
    return run.out;
}

// Gives the lines of `text` that contain `with`, in order and without their newline. When no
// newline is left, the npos from find is cut to the text size, so an unfinished last line still
// counts: "a\nb" gives ends 1 and 3, and start then moves to 4 and ends the loop. Empty text gives
// no lines.
std::vector<std::string> Lines(const std::string& text, const std::string& with) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = std::min(text.find('\n', start), text.size());
        const std::string line = text.substr(start, end - start);
        if (line.find(with) != std::string::npos) out.push_back(line);
        start = end + 1;
    }
    return out;
}

} // namespace

TEST(GameBinaryAudio, AHeadlessRunPlaysTheGameStartSoundsSilently) {
    sl::test::PinOpenAlSettings(); // inherited by the game process
    TempTree project;
    project.Write(
        "project.json",
        R"({"firstScene": "First", "scenes": [{"name": "First", "file": "first.json"}]})");
    std::filesystem::create_directories(project.Path("assets/sfx"));
    std::string error;
    const SoundData tone{48000, 1, std::vector<float>(4800, 0.3f)};
    ASSERT_TRUE(
        SoundFile::Write(project.Path("assets/sfx/theme.ogg"), tone, SoundFileFormat::Ogg, error))
        << error;
    ASSERT_TRUE(
        SoundFile::Write(project.Path("assets/sfx/wind.wav"), tone, SoundFileFormat::Wav, error))
        << error;
    project.Write("scenes/audio.json", R"({"object": {"name": "SystemAudio",
        "components": [{"type": "SystemAudio"}]}})");
    // The cue of Wind also lists a file that does not exist, with weight 0. It is there to draw
    // the load error checked below, while wind.wav is the clip expected to play.
    project.Write("scenes/first.json", R"({"templates": {"Audio": "audio.json"}, "objects": [
        {"name": "Theme", "id": "theme", "components": [{"type": "AudioCue", "m_type": 2,
          "m_sounds": [{"m_sound": "sfx/theme.ogg", "m_loop": true}]}]},
        {"name": "Wind", "id": "wind", "components": [{"type": "AudioCue",
          "m_sounds": [{"m_sound": "sfx/wind.wav"}, {"m_sound": "sfx/missing.wav", "m_weight": 0}]}]},
        {"name": "Main", "components": [{"type": "SystemMain", "m_systems": [{"ref": "Audio"}],
          "m_music": {"ref": "theme"}, "m_soundAmbient": {"ref": "wind"}}]}]})");

    int code = -1;
    const std::string out =
        RunGame("--headless --frames 10 --trace - --project " + project.Dir(), code);
    EXPECT_EQ(code, 0) << out;
    // ElementsAre fixes both the number and the order: two sound events, the music before the
    // ambience.
    EXPECT_THAT(Lines(out, R"("event":"sound")"),
                ElementsAre(HasSubstr(R"("cue":"Theme","clip":"theme")"),
                            HasSubstr(R"("cue":"Wind","clip":"wind")")));
    std::vector<std::string> errors = Lines(out, "missing.wav");
    // The missing file may also be named in the trace as a log event. Those lines are taken out,
    // so what is counted is the plain text line.
    std::erase_if(errors, [](const std::string& l) {
        return l.find(R"("event":"log")") != std::string::npos;
    });
    ASSERT_EQ(errors.size(), 1u) << "one stderr line for the missing clip:\n" << out;
    EXPECT_THAT(errors[0], HasSubstr(project.Path("assets/sfx/missing.wav")));
}
