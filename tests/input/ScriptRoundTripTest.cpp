// Scripted input through the game binary: a run's recording replays to the same trace and
// records itself again unchanged.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace sl {
namespace {

using testing::HasSubstr;

// Runs the real game binary headless through the shell and judges it by its exit code and the
// files it leaves: recording, trace and error output. The fixture gives each test a temporary
// folder, Game() starts a run there, and this helper reads a result back whole. A file that can't
// be opened reads as an empty string.
std::string Slurp(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class ScriptRoundTrip : public testing::Test {
protected:
    ScriptRoundTrip() { std::filesystem::create_directories(m_dir); }
    ~ScriptRoundTrip() override {
        // The overload with an error code doesn't throw, which matters because an exception
        // leaving a destructor would end the test program.
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }
    std::string Path(const std::string& name) const { return m_dir + "/" + name; }
    // Returns the exit code, or -1 when the game did not exit normally, such as on a crash. The
    // shell splits the arguments at spaces, and each run overwrites stderr.txt, so it must be read
    // before the next one.
    int Game(const std::string& args) {
        const std::string cmd = std::string("SDL_AUDIODRIVER=dummy ") + SL_GAME_BINARY +
                                " --project " SL_SOURCE_DIR " --headless " + args + " 2>" +
                                Path("stderr.txt");
        const int status = std::system(cmd.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // The process id keeps test programs that run at the same time out of each other's folder.
    std::string m_dir =
        (std::filesystem::temp_directory_path() / ("sl_script_" + std::to_string(getpid())))
            .string();
};

TEST_F(ScriptRoundTrip, RecordingReplaysToTheSameTraceAndRecordsItselfAgain) {
    // The unnamed stream closes at the end of this statement, so the file is complete before the
    // game opens it.
    std::ofstream(Path("a.input")) << "# a bit of everything\n"
                                      "1 down Jump\n"
                                      "2 axis Horizontal -0.25\n"
                                      "3 key Escape down\n"
                                      "4 up Jump\n"
                                      "5 key Escape up\n"
                                      "6 focus off\n"
                                      "7 focus on\n"
                                      "8 axis Horizontal 0\n";
    ASSERT_EQ(Game("--frames 10 --input " + Path("a.input") + " --record " + Path("b.input") +
                   " --trace " + Path("a.trace")),
              0)
        << Slurp(Path("stderr.txt"));
    const std::string recorded = Slurp(Path("b.input"));
    // The first recording is searched for the lines rather than compared with the input, which
    // also has a comment line. Only the second recording must equal the first in full.
    for (const char* line :
         {"1 down Jump\n", "2 axis Horizontal -0.25\n", "3 key Escape down\n", "4 up Jump\n",
          "5 key Escape up\n", "6 focus off\n", "7 focus on\n", "8 axis Horizontal 0\n"})
        EXPECT_THAT(recorded, HasSubstr(line));

    ASSERT_EQ(Game("--frames 10 --input " + Path("b.input") + " --record " + Path("c.input") +
                   " --trace " + Path("b.trace")),
              0)
        << Slurp(Path("stderr.txt"));
    EXPECT_EQ(Slurp(Path("c.input")), recorded);
    EXPECT_EQ(Slurp(Path("b.trace")), Slurp(Path("a.trace")));
    // Two empty traces would also be equal, so this makes sure that something was traced.
    EXPECT_THAT(Slurp(Path("a.trace")), HasSubstr(R"("event":"state")"));
}

TEST_F(ScriptRoundTrip, AnUnknownKeyFailsWithOneLineNamingTheFile) {
    std::ofstream(Path("bad.input")) << "3 key Hyper down\n";
    EXPECT_EQ(Game("--frames 5 --input " + Path("bad.input")), 2);
    const std::string err = Slurp(Path("stderr.txt"));
    EXPECT_THAT(err, HasSubstr("bad.input"));
    EXPECT_THAT(err, HasSubstr("unknown key 'Hyper'"));
}

// Found at the start, not after the play it would lose.
TEST_F(ScriptRoundTrip, ARecordingThatCannotBeWrittenStopsTheStartWithOneLine) {
    EXPECT_EQ(Game("--frames 5 --record /nonexistent-dir/play.input"), 2);
    // The whole error output is compared, so a second message would fail the test too.
    EXPECT_EQ(Slurp(Path("stderr.txt")),
              "stretchling: cannot write the recording /nonexistent-dir/play.input\n");
}

} // namespace
} // namespace sl
