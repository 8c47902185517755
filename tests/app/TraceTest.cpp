/*
 * Writes real trace files in the temporary directory and compares them line by line with the
 * expected JSON. The trace is reached through static calls, so a test opens it, emits events or
 * state, and closes it before reading the file back. State lines are put together by registered
 * writers, each staying registered as long as its token is held.
 */
#include "platform/app/Trace.h"
#include "platform/app/Engine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <unistd.h>

using namespace sl;
using testing::ElementsAre;

namespace {
// The process id keeps test processes that run side by side from writing to the same file.
std::string TempTrace(const char* name) {
    return testing::TempDir() + name + std::to_string(getpid()) + ".jsonl";
}

std::vector<std::string> ReadLines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}
} // namespace

TEST(Trace, WritesOneObjectALineWithFrameAndEventFirst) {
    const std::string path = TempTrace("trace-");
    ASSERT_TRUE(Trace::Open(path));
    Engine engine;
    const Engine::Scope scope(engine); // the trace numbers lines by this engine's frames
    Trace::Event("scene", [](TraceRecord& r) { r.Set("name", "Level \"1\""); });
    // The event above was written before any frame began and carries frame 0; the state line below
    // carries frame 1.
    engine.GetClock().BeginFrame(1.0 / 60);
    // The token has to stay in a variable until WriteState, as dropping it would remove the
    // writer.
    const Trace::StateWriterToken writer = Trace::AddStateWriter([](TraceRecord& r) {
        r.Set("scene", "Level");
        r.Child("player").Set("blocks", 3).Set("dead", false);
        // Two Append calls with one key add two elements to the same array, whereas Child makes a
        // single nested object.
        r.Append("targets").Set("filled", true);
        r.Append("targets").Set("filled", false);
    });
    Trace::WriteState();
    Trace::Close();
    EXPECT_THAT(ReadLines(path),
                ElementsAre(R"({"frame":0,"event":"scene","name":"Level \"1\""})",
                            R"({"frame":1,"event":"state","scene":"Level","player":{"blocks":3,)"
                            R"("dead":false},"targets":[{"filled":true},{"filled":false}]})"));
}

TEST(Trace, NothingIsWrittenWhenClosedAndAnUnwritablePathIsReported) {
    Trace::Event("scene");
    std::string error;
    EXPECT_FALSE(Trace::Open("/nonexistent-dir/trace.jsonl", &error));
    EXPECT_EQ(error, "cannot write the trace to '/nonexistent-dir/trace.jsonl'");
    EXPECT_FALSE(Trace::IsOpen());
}

// Each writer leaves with its own token, whoever else has added one: the runner's end must not
// take away a writer of the game's or of a test.
TEST(Trace, AStateWriterLeavesWithItsTokenAndNoOther) {
    const std::string path = TempTrace("writers-");
    ASSERT_TRUE(Trace::Open(path));
    auto writes = [](const char* key, int value) {
        return Trace::AddStateWriter([=](TraceRecord& r) { r.Set(key, value); });
    };
    Trace::StateWriterToken a = writes("a", 1);
    const Trace::StateWriterToken b = writes("b", 2);
    { const Trace::StateWriterToken c = writes("c", 3); }
    Trace::StateWriterToken moved = std::move(a);
    a.Reset(); // a moved-from token holds nothing: the writer stays with `moved`
    Trace::StateWriterToken d = writes("d", 4);
    Trace::WriteState();
    // The new writer is registered before the assignment drops the old one, so "e" takes the place
    // of "d" behind "a" and "b".
    d = writes("e", 5); // the assignment removes the writer it held before
    Trace::WriteState();
    // Assigning an empty token removes writer "a", which `moved` took over; "b" and "e" remain.
    moved = {};
    Trace::WriteState();
    Trace::Close();
    EXPECT_THAT(ReadLines(path), ElementsAre(R"({"frame":0,"event":"state","a":1,"b":2,"d":4})",
                                             R"({"frame":0,"event":"state","a":1,"b":2,"e":5})",
                                             R"({"frame":0,"event":"state","b":2,"e":5})"));
}
