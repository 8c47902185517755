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
std::vector<std::string> ReadLines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}
} // namespace

TEST(Trace, WritesOneObjectALineWithFrameAndEventFirst) {
    const std::string path = testing::TempDir() + "trace-" + std::to_string(getpid()) + ".jsonl";
    ASSERT_TRUE(Trace::Open(path));
    Engine engine;
    const Engine::Scope scope(engine); // the trace numbers lines by this engine's frames
    Trace::Event("scene", [](TraceRecord& r) { r.Set("name", "Level \"1\""); });
    engine.GetClock().BeginFrame(1.0 / 60);
    Trace::AddStateWriter([](TraceRecord& r) {
        r.Set("scene", "Level");
        r.Child("player").Set("blocks", 3).Set("dead", false);
        r.Append("targets").Set("filled", true);
        r.Append("targets").Set("filled", false);
    });
    Trace::WriteState();
    Trace::ClearStateWriters();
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
