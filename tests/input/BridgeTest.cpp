// Host notifications go to the trace, and to the log in a debug build only.

#include "platform/bridge/Bridge.h"
#include "platform/app/Trace.h"
#include "platform/base/Log.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace sl {
namespace {

TEST(Bridge, NotifyWritesANotifyTraceEventAndADebugLogLine) {
    const std::string path = testing::TempDir() + "bridge-" + std::to_string(getpid()) + ".jsonl";
    std::vector<std::string> lines;
    Log::SetSink([&](LogLevel, std::string_view t) { lines.emplace_back(t); });
    ASSERT_TRUE(Trace::Open(path));
    Bridge::Notify("ShowCtrl");
    Log::SetDebugBuild(true);
    Bridge::Notify("ShowDie");
    Log::SetDebugBuild(false);
    Trace::Close();
    Log::SetSink({});

    std::ifstream in(path);
    std::vector<std::string> trace;
    for (std::string line; std::getline(in, line);)
        trace.push_back(line);
    ASSERT_EQ(trace.size(), 2u);
    EXPECT_EQ(trace[0], R"({"frame":0,"event":"notify","name":"ShowCtrl"})");
    EXPECT_EQ(trace[1], R"({"frame":0,"event":"notify","name":"ShowDie"})");
    ASSERT_EQ(lines.size(), 1u); // only the debug build logged
    EXPECT_NE(lines[0].find("ShowDie"), std::string::npos);
}

} // namespace
} // namespace sl
