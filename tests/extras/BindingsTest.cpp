// The controls' bindings: the defaults name the restart, pause, rewind and volume buttons; a
// user's file given with --bindings replaces only what it names, over the project's; the
// remapping kept in the save file applies at start, under such a file, and not without saving.

#include "platform/input/Bindings.h"
#include "platform/data/Project.h"
#include "platform/save/SaveFile.h"
#include "platform/scene/DataNode.h"
#include "support/GameBinary.h"

#include "data/TempTree.h"

#include <gmock/gmock.h>

#include <fstream>
#include <string>

namespace sl::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

TEST(ExtrasBindings, DefaultsHaveTheNewButtonsOnKeysPadAndTouch) {
    const Bindings b = Bindings::Defaults();
    // What one button must have by default; touch tells whether an on-screen button is expected as
    // well.
    struct Want {
        const char* button;
        Key key;
        std::optional<PadButton> pad;
        bool touch;
    };
    for (const Want& w : {Want{"Restart", Key::R, PadButton::Back, true},
                          Want{"Pause", Key::P, PadButton::Start, true},
                          Want{"Rewind", Key::Backspace, PadButton::LeftShoulder, true},
                          Want{"VolumeUp", Key::Equals, std::nullopt, false},
                          Want{"VolumeDown", Key::Minus, std::nullopt, false}}) {
        SCOPED_TRACE(w.button);
        auto it = b.buttons.find(w.button);
        ASSERT_NE(it, b.buttons.end());
        // Further keys are allowed beside the wanted one, whereas the controller list below must
        // match exactly.
        EXPECT_THAT(it->second.keys, testing::Contains(w.key));
        // An empty pad skips the check; it does not demand that the button has no controller
        // binding.
        if (w.pad) {
            EXPECT_THAT(it->second.pad, ElementsAre(*w.pad));
        }
        if (w.touch) {
            ASSERT_THAT(it->second.touch, ElementsAre(w.button));
            // The binding refers to its on-screen button by name, so the touch layout must hold
            // one with that name or there would be nothing to press.
            EXPECT_TRUE(std::any_of(b.touch.begin(), b.touch.end(),
                                    [&](const TouchButton& t) { return t.name == w.button; }));
        }
    }
    EXPECT_THAT(b.buttons.at("Contract").keys, ElementsAre(Key::E)) << "Backspace rewinds";
}

// Keeps the bindings in the source folder's project.json in step with Bindings::Defaults(): a
// change to one has to be made in the other.
TEST(ExtrasBindings, TheProjectsBindingsAreTheDefaults) {
    const Project project = Project::Load(SL_SOURCE_DIR);
    ASSERT_FALSE(project.bindingsJson.empty());
    const Bindings shipped = Bindings::Parse(project.bindingsJson, "project.json");
    const Bindings defaults = Bindings::Defaults();
    // Equal sizes, together with each default name being found below, mean that the project has no
    // extra buttons either.
    ASSERT_EQ(shipped.buttons.size(), defaults.buttons.size());
    for (const auto& [name, sources] : defaults.buttons) {
        SCOPED_TRACE(name);
        ASSERT_EQ(shipped.buttons.count(name), 1u);
        EXPECT_EQ(shipped.buttons.at(name).keys, sources.keys);
        EXPECT_EQ(shipped.buttons.at(name).pad, sources.pad);
        EXPECT_EQ(shipped.buttons.at(name).touch, sources.touch);
    }
    ASSERT_EQ(shipped.touch.size(), defaults.touch.size());
    // Touch buttons are compared by index, so their order in project.json matters too.
    for (size_t i = 0; i < defaults.touch.size(); ++i) {
        EXPECT_EQ(shipped.touch[i].name, defaults.touch[i].name);
        EXPECT_EQ(shipped.touch[i].rect.x, defaults.touch[i].rect.x);
        EXPECT_EQ(shipped.touch[i].rect.y, defaults.touch[i].rect.y);
    }
}

TEST(ExtrasBindings, AUserFileReplacesWhatItNamesAndKeepsTheRest) {
    // Jump's keys are given as a single string instead of a list, and both forms are accepted.
    const Bindings b = Bindings::ParseOver(
        R"({"deadZone": 0.5, "buttons": {"Jump": {"keys": "J"}},
            "touch": [{"name": "Jump", "rect": [0, 0, 10, 10]}]})",
        "user.json", Bindings::Defaults());
    EXPECT_FLOAT_EQ(b.deadZone, 0.5f);
    EXPECT_THAT(b.buttons.at("Jump").keys, ElementsAre(Key::J));
    EXPECT_TRUE(b.buttons.at("Jump").pad.empty()) << "a named button is replaced whole";
    EXPECT_THAT(b.buttons.at("Crouch").keys, ElementsAre(Key::S));
    EXPECT_EQ(b.axes.count("Horizontal"), 1u);
    ASSERT_EQ(b.touch.size(), 1u) << "a touch list replaces the on-screen buttons";
    EXPECT_EQ(b.touch[0].name, "Jump");

    // Leaving touch out keeps the default on-screen buttons, unlike giving a list, which replaces
    // them all.
    const Bindings untouched = Bindings::ParseOver("{}", "user.json", Bindings::Defaults());
    EXPECT_EQ(untouched.touch.size(), Bindings::Defaults().touch.size());
}

TEST(ExtrasBindings, AFaultNamesTheUserFileAndTheField) {
    try {
        // The fault is the key name inside the list, not the button, which is also called Pause;
        // the error must give the path down to keys.
        Bindings::ParseOver(R"({"buttons": {"Pause": {"keys": ["Pause"]}}})", "mine.json",
                            Bindings::Defaults());
        FAIL() << "no error";
    } catch (const LoadError& e) {
        EXPECT_THAT(e.what(), HasSubstr("mine.json"));
        EXPECT_THAT(e.what(), HasSubstr("bindings.buttons.Pause.keys"));
    }
}

// The game binary with --bindings: a restart on T instead of R.
std::string RunGame(const std::string& args, int* code) {
    // The trace goes to standard output and 2>&1 merges the error stream into it, so the returned
    // text holds both trace events and error messages.
    const std::string cmd =
        "--project " SL_FIXTURES_DIR "/player/project --headless --trace - " + args + " 2>&1";
    const sl::test::GameRun run = sl::test::RunGameBinary(cmd);
    *code = run.exitCode;
    return run.out;
}

TEST(ExtrasBindings, TheGameReadsTheUserFileGivenOnTheCommandLine) {
    TempTree dir;
    std::ofstream(dir.Path("user.json")) << R"({"buttons": {"Restart": {"keys": ["T"]}}})";
    // Each line gives a frame, a device, a key and its new state. T goes down on frame 5 and must
    // reload the scene on that frame, while R on frame 10 must do nothing because the user's file
    // replaced Restart's keys.
    std::ofstream(dir.Path("play.input")) << "5 key T down\n6 key T up\n10 key R down\n";
    int code = 0;
    const std::string out =
        RunGame("--scene Level --frames 20 --bindings " + dir.Path("user.json") + " --input " +
                    dir.Path("play.input"),
                &code);
    EXPECT_EQ(code, 0) << out;
    EXPECT_THAT(out, HasSubstr("{\"frame\":5,\"event\":\"scene\",\"name\":\"Level\"}"));
    EXPECT_THAT(out, testing::Not(HasSubstr("{\"frame\":10,\"event\":\"scene\"")))
        << "R no longer restarts";

    std::ofstream(dir.Path("bad.json")) << R"({"buttons": {"Restart": {"pad": ["Z"]}}})";
    const std::string bad = RunGame("--frames 1 --bindings " + dir.Path("bad.json"), &code);
    // A fault in the bindings file ends the game with exit code 2, and the message names the file
    // and the field.
    EXPECT_EQ(code, 2);
    EXPECT_THAT(bad, HasSubstr("bad.json: bindings.buttons.Restart.pad: unknown controller "
                               "button 'Z'"));
}

// Three sources offer a key for Restart: the saved remapping has T, the user's file has U and the
// defaults have R. One input file presses T, U and R on frames 5, 10 and 15, so the frame of the
// restart shows which source won.
TEST(ExtrasBindings, TheSavedRemappingAppliesAtStartUnderAUserFile) {
    TempTree dir;
    SaveData saved;
    saved.settings.controls = {{{"Restart", 0}, {Key::T}, {}}};
    ASSERT_TRUE(SaveFile(dir.Path("save")).Store(saved));
    std::ofstream(dir.Path("user.json")) << R"({"buttons": {"Restart": {"keys": ["U"]}}})";
    std::ofstream(dir.Path("play.input"))
        << "5 key T down\n6 key T up\n10 key U down\n11 key U up\n15 key R down\n";
    const struct {
        std::string args;
        // The save alone gives T and frame 5, the user's file on top of it gives U and frame 10,
        // and --no-save falls back to R and frame 15.
        int restartAt;
    } cases[] = {{"--save-dir " + dir.Path("save"), 5},
                 {"--save-dir " + dir.Path("save") + " --bindings " + dir.Path("user.json"), 10},
                 {"--no-save", 15}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        int code = 0;
        const std::string out = RunGame(
            "--scene Level --frames 20 --input " + dir.Path("play.input") + " " + c.args, &code);
        EXPECT_EQ(code, 0) << out;
        EXPECT_THAT(out, HasSubstr("{\"frame\":" + std::to_string(c.restartAt) +
                                   ",\"event\":\"scene\",\"name\":\"Level\"}"));
        // Counting the scene events shows that the two losing keys did nothing, which finding the
        // expected restart alone would not prove.
        size_t loads = 0;
        for (size_t at = out.find("\"event\":\"scene\""); at != std::string::npos;
             at = out.find("\"event\":\"scene\"", at + 1))
            ++loads;
        EXPECT_EQ(loads, 2u) << "the first load and one restart";
    }
    // Read back after the three runs: the save must still hold T, although one run had U in force.
    EXPECT_THAT(SaveFile(dir.Path("save")).Load().settings.controls,
                ElementsAre(RemappedControl{{"Restart", 0}, {Key::T}, {}}))
        << "the user's file is not saved";
}

} // namespace
} // namespace sl::test
