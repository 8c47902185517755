// Runs the game binary as a user would and checks its exit status, stderr and trace.

#include "support/GameBinary.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

// exitCode starts at -1, which matches neither the 0 nor the 2 that the tests below expect.
struct Result {
    int exitCode = -1;
    std::string out, err;
};

// Reads a whole file as text. A file that cannot be opened gives an empty string, the same as an
// empty file.
std::string Slurp(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Puts --project in front of the arguments, so a run uses the source tree's data whatever the
// working directory is. The text goes out unquoted with a shell redirection at its end, so a path
// inside args must not contain spaces. Only stderr takes the detour through a file; stdout comes
// back in run.out.
Result RunGame(const std::string& args) {
    // Tests run in parallel processes: each run gets its own file.
    static int runs = 0;
    // The process id keeps parallel processes apart, and the counter keeps runs within one process
    // apart.
    const std::string errFile = testing::TempDir() + "stderr-" + std::to_string(getpid()) + "-" +
                                std::to_string(++runs) + ".txt";
    const sl::test::GameRun run =
        sl::test::RunGameBinary("--project " SL_SOURCE_DIR " " + args + " 2>" + errFile);
    // Stderr has to be read here, before the next line deletes the file.
    Result r{run.exitCode, run.out, Slurp(errFile)};
    std::filesystem::remove(errFile);
    return r;
}

std::string Fixture(const std::string& name) {
    return std::string(SL_FIXTURES_DIR) + "/" + name;
}

// Counts newline characters, not pieces of text: "a\n" and "a\nb" both give 1, and a message
// without a final newline gives 0.
size_t Lines(const std::string& text) {
    return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
}

using testing::HasSubstr;

} // namespace

TEST(CommandLine, RunsASceneFileHeadlessAndTracesIt) {
    // "--trace -" sends the trace to stdout, which is why the records are looked for in r.out.
    const Result r = RunGame("--headless --scene-file " + Fixture("app/two_mains.json") +
                             " --frames 120 --trace -");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_THAT(r.out, HasSubstr(R"({"frame":0,"event":"scene","name":"two_mains"})"));
    // The scene record carries frame 0, and after 120 frames the state record carries 120, not
    // 119.
    EXPECT_THAT(r.out, HasSubstr(R"({"frame":120,"event":"state","scene":"two_mains"})"));
}

TEST(CommandLine, ASceneFileOfTheProjectsListKeepsItsNameAndTemplates) {
    const Result r = RunGame("--headless --frames 5 --trace - --scene-file " SL_SOURCE_DIR
                             "/scenes/levels/walk.json");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // The name is "Walk" and not the file's stem "walk", unlike two_mains.json above, which is
    // traced under its stem.
    EXPECT_THAT(r.out, HasSubstr(R"({"frame":0,"event":"scene","name":"Walk"})"));
}

TEST(CommandLine, StartsInTheProjectsFirstSceneOrANamedOne) {
    EXPECT_THAT(RunGame("--headless --frames 1 --trace -").out, HasSubstr(R"("name":"Title")"));
    EXPECT_THAT(RunGame("--headless --frames 1 --scene Title --trace -").out,
                HasSubstr(R"("name":"Title")"));
}

TEST(CommandLine, ABadSceneFileFailsWithOneLineNamingFileObjectAndField) {
    // expected is the part of the message that tells where the fault lies: the file, then the
    // object's path in the tree, then the path of the field inside it.
    struct Case {
        std::string file, expected;
    };
    const std::string dir = Fixture("cli/");
    for (const Case& c : {
             Case{"unknown_component.json", "unknown_component.json: Root/Child: components[0]"},
             Case{"unknown_field.json", "unknown_field.json: Main: components[0].m_nothing"},
             Case{"wrong_type.json", "wrong_type.json: Main: components[0].m_systems"},
             Case{"dangling.json", "dangling.json: Main: components[0].m_systems[0]"},
         }) {
        const Result r = RunGame("--headless --frames 5 --scene-file " + dir + c.file);
        EXPECT_EQ(r.exitCode, 2) << c.file;
        // One terminated line means that loading reports a single error and adds no further output
        // to stderr.
        EXPECT_EQ(Lines(r.err), 1u) << r.err;
        EXPECT_THAT(r.err, HasSubstr(c.expected));
    }
}

TEST(CommandLine, BadArgumentsFailWithOneLine) {
    // The cases cover a missing value, values that are no number or out of range, an unknown
    // option or scene, a malformed script, an unwritable trace, two rival scene sources, a
    // screenshot past the last frame, and a save folder that is really a file.
    for (const std::string& args : std::vector<std::string>{
             "--frames", "--frames ten", "--dt 0", "--bogus", "--scene NoSuchScene --headless",
             "--headless --input " + Fixture("cli/bad.input"),
             "--headless --trace /nonexistent-dir/trace.jsonl", "--scene Title --scene-file x.json",
             "--headless --frames 2 --screenshot 3:" + testing::TempDir() + "late.png",
             "--headless --frames 2 --save-dir " + Fixture("cli/bad.input")}) {
        const Result r = RunGame(args);
        EXPECT_EQ(r.exitCode, 2) << args;
        EXPECT_EQ(Lines(r.err), 1u) << args << ": " << r.err;
    }
    // The 2 after the file name is the place inside the script, so the message must keep that
    // position.
    EXPECT_THAT(RunGame("--headless --input " + Fixture("cli/bad.input")).err,
                HasSubstr("bad.input:2: unknown event 'sideways'"));
    // The value of --scene is looked up in the project's list and not opened as a path; the error
    // names the list's file and the scenes it offers.
    EXPECT_THAT(RunGame("--headless --scene ../title").err,
                HasSubstr("--scene ../title: " SL_SOURCE_DIR
                          "/project.json lists no such scene (Title, Walk, "));
    // A screenshot of a frame the run never reaches is not left out in silence.
    EXPECT_THAT(
        RunGame("--headless --frames 2 --screenshot 3:" + testing::TempDir() + "late.png").err,
        HasSubstr("late.png: not drawn, the run ended at frame 2"));
}

// A recording or a trace named like the script played, or like each other, would overwrite it.
TEST(CommandLine, AnOutputOverTheScriptPlayedIsRefused) {
    const std::string script = testing::TempDir() + "played.input";
    const std::string text = "# kept\n5 down Jump\n6 up Jump\n";
    // The temporary stream is closed at the end of this statement, so the script is complete on
    // disk before the game starts.
    std::ofstream(script) << text;
    // The extra "./" spells the same file differently, so comparing the two path strings alone
    // would not find the clash.
    const std::string same = testing::TempDir() + "./played.input";
    const std::string other = testing::TempDir() + "other.input";
    // The first two cases aim an output at the script; the third aims both outputs at one file
    // that is not the script.
    for (const std::string& outputs : std::vector<std::string>{
             "--record " + same, "--trace " + same, "--record " + other + " --trace " + other}) {
        const Result r = RunGame("--headless --frames 3 --input " + script + " " + outputs);
        EXPECT_EQ(r.exitCode, 2) << outputs;
        EXPECT_THAT(r.err, HasSubstr("would overwrite the file of --")) << outputs;
        // The exit status alone would not show whether the output had already been opened and
        // emptied the script, so the text is compared too.
        EXPECT_EQ(Slurp(script), text) << outputs;
    }
}

TEST(CommandLine, HelpAndScriptedRuns) {
    const Result help = RunGame("--help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_THAT(help.out, HasSubstr("--scene-file"));
    EXPECT_THAT(help.out, HasSubstr("FRAME key KEY down|up")) << "the input script's format";
    const Result run = RunGame("--headless --frames 10 --input " + Fixture("cli/focus.input"));
    EXPECT_EQ(run.exitCode, 0) << run.err;
}

// A binary inside its build tree, started outside any project folder, falls back to the source
// tree; --project overrides every other place.
TEST(CommandLine, VersionNamesTheDataFolderInUse) {
    // The working directory belongs to the whole process and stays changed after this test.
    std::filesystem::current_path(testing::TempDir()); // no project.json here
    // Calls RunGameBinary directly, because RunGame would add --project and hide the fallback.
    const sl::test::GameRun plain = sl::test::RunGameBinary("--version");
    EXPECT_EQ(plain.exitCode, 0);
    EXPECT_THAT(plain.out, testing::ContainsRegex("^stretchling [0-9]+\\.[0-9]+\\.[0-9]+\n"));
    // The newlines on both sides make the whole line match, so a longer path that merely starts
    // with the source folder does not pass.
    EXPECT_THAT(plain.out, HasSubstr("\ndata: " SL_SOURCE_DIR "\n"));
    EXPECT_THAT(sl::test::RunGameBinary("--project /nowhere --version").out,
                HasSubstr("\ndata: /nowhere\n"));
}

TEST(CommandLine, SameSeedSameTrace) {
    const std::string args =
        "--headless --frames 30 --seed 7 --trace - --scene-file " + Fixture("app/two_mains.json");
    // Compares the whole stdout of two separate processes, so any value in the trace that varies
    // between runs fails the test.
    EXPECT_EQ(RunGame(args).out, RunGame(args).out);
}
