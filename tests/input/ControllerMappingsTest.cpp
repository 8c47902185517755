// Controller mappings in SDL's community format, read from a file in the data folder: the
// lines are counted, a missing file is one warning, and the file's mapping reaches a
// controller plugged in with its GUID (a virtual one whose face buttons it swaps).

#include "data/TempTree.h"
#include "platform/app/Engine.h"
#include "platform/base/Log.h"
#include "platform/input/EventInjector.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "support/DevicePresses.h"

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
    EXPECT_EQ(sl::InputSystem::MappingsFileIn(tree.Dir()), tree.Path("gamecontrollerdb.txt"));
    EXPECT_EQ(sl::InputSystem::AddControllerMappings(tree.Path("gamecontrollerdb.txt")), 2);
    std::vector<std::string> lines;
    sl::Log::SetSink([&](sl::LogLevel, std::string_view t) { lines.emplace_back(t); });
    EXPECT_EQ(sl::InputSystem::AddControllerMappings(tree.Path("none.txt")), -1);
    sl::Log::SetSink({});
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_THAT(lines[0], testing::HasSubstr(tree.Path("none.txt")));
    EXPECT_EQ(sl::InputSystem::MappingsFileIn(tree.Path("nowhere")), "");
}

// Raw button 0 is the controller's A without a mapping of the pad's own; the file's mapping
// makes it B, so the same press is Crouch instead of Jump.
TEST(ControllerMappings, TheDataFoldersFileReachesAControllerWithItsGuid) {
    sl::test::DevicePresses::UseDummyDrivers();
    for (const bool mapped : {false, true}) {
        SCOPED_TRACE(mapped ? "with the file" : "without");
        const int pad = sl::EventInjector::AttachPad();
        ASSERT_GE(pad, 0);
        const std::string guid = sl::EventInjector::PadGuid(pad);
        ASSERT_EQ(guid.size(), 32u);
        sl::test::TempTree data;
        if (mapped)
            data.Write("gamecontrollerdb.txt", "# face buttons swapped\n" + guid +
                                                   ",Swapped Pad,a:b1,b:b0,x:b2,y:b3,back:b4,"
                                                   "start:b6,platform:Linux,\n");
        sl::Engine engine;
        const sl::Engine::Scope scope{engine}; // the reads below reach this engine
        sl::InputSystem input(engine, sl::Bindings::Defaults(), true);
        input.SetControllerMappings(sl::InputSystem::MappingsFileIn(data.Dir()));
        engine.AddModule(input);
        for (int i = 0; i < sl::InputSystem::kPadsStartFrame + 1; ++i)
            engine.RunFrame(1.0 / 60.0);
        EXPECT_EQ(input.ControllerCount(), 1);
        sl::EventInjector::PadButton(pad, sl::PadButton::A, true);
        engine.RunFrame(1.0 / 60.0);
        EXPECT_EQ(sl::Input::GetButton("Jump"), !mapped);
        EXPECT_EQ(sl::Input::GetButton("Crouch"), mapped);
        sl::EventInjector::PadButton(pad, sl::PadButton::A, false);
        engine.RunFrame(1.0 / 60.0);
        engine.RemoveModule(input);
        sl::EventInjector::DetachPad(pad);
    }
}

} // namespace
