// Controller mappings in SDL's community format, read from a file beside the project.

#include "data/TempTree.h"
#include "platform/base/Log.h"
#include "platform/input/InputSystem.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace {

TEST(ControllerMappings, AreReadFromAFileAndAMissingOneIsOneWarning) {
    sl::test::TempTree tree;
    tree.Write("gamecontrollerdb.txt",
               "# two pads\n"
               "03000000aaaa00000100000000010000,Odd Pad,a:b0,b:b1,x:b2,y:b3,start:b7,"
               "platform:Linux,\n"
               "03000000bbbb00000200000000010000,Odder Pad,a:b1,b:b0,platform:Linux,\n");
    EXPECT_EQ(sl::InputSystem::AddControllerMappings(tree.Path("gamecontrollerdb.txt")), 2);
    std::vector<std::string> lines;
    sl::Log::SetSink([&](sl::LogLevel, std::string_view t) { lines.emplace_back(t); });
    EXPECT_EQ(sl::InputSystem::AddControllerMappings(tree.Path("none.txt")), -1);
    sl::Log::SetSink({});
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_THAT(lines[0], testing::HasSubstr(tree.Path("none.txt")));
}

} // namespace
