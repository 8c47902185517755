// The save file read and written in a scratch folder: what is written reads back; a file that
// is not a save file is moved aside with one warning and gives the defaults; a bad field keeps
// its default with a warning naming it, and the rest of the file still counts.

#include "platform/save/SaveFile.h"
#include "data/TempTree.h"
#include "platform/app/Engine.h"
#include "platform/base/Log.h"
#include "platform/save/SaveStore.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <string>
#include <vector>

using testing::HasSubstr;

namespace {

using sl::Log;

// Collects log lines for as long as it lives, whatever their level, so a test that expects no
// lines expects total silence. The sink holds a pointer to this object, which is why the
// destructor clears it and why an instance must stay where it was built. Declare it just before
// the calls under test.
struct Warnings {
    std::vector<std::string> lines;
    Warnings() {
        // The text arrives as a view, so it is copied into a string that can still be read after
        // the log call returns.
        Log::SetSink([this](sl::LogLevel, std::string_view text) { lines.emplace_back(text); });
    }
    ~Warnings() { Log::SetSink({}); }
};

// One value set for the round trip and for the failed store. Settings that mean "off" are included
// on purpose: a sound volume of 0 has to come back as 0, not as an unset volume.
sl::SaveData Sample() {
    sl::SaveData d;
    d.levels["Walk"] = {6.25, 1};
    d.levels["Reach"] = {71.5, 3};
    d.settings.musicVolume = 0.3f;
    d.settings.soundVolume = 0;
    d.settings.fullscreen = true;
    d.settings.windowWidth = 900;
    d.settings.windowHeight = 700;
    d.settings.scaling = sl::Scaling::Fit;
    d.settings.touchButtons = sl::TouchButtons::Never;
    // Each entry is a control's name with a direction, then its keys, then its pad buttons. A
    // button uses direction 0 and one half of an axis uses -1 or 1. The empty pad list checks that
    // a control with keys alone survives the trip.
    d.settings.controls = {{{"Jump", 0}, {sl::Key::K, sl::Key::Space}, {sl::PadButton::Y}},
                           {{"Horizontal", -1}, {sl::Key::J}, {}}};
    return d;
}

} // namespace

// Neither "new" nor "folder" exists at first, so the load must stay silent about the missing file
// and the store must create both levels.
TEST(SaveFile, WhatIsStoredLoadsBackAndAMissingFileGivesDefaults) {
    sl::test::TempTree tree;
    const sl::SaveFile file(tree.Path("new/folder"));
    Warnings w;
    EXPECT_TRUE(file.Load().levels.empty());
    ASSERT_TRUE(file.Store(Sample()));
    const sl::SaveData back = file.Load();
    // The streamed text is evaluated only when the check fails, so front() is not reached on an
    // empty list.
    EXPECT_TRUE(w.lines.empty()) << w.lines.front();
    // This stops the test on a wrong count, since at() below would throw for a missing level.
    ASSERT_EQ(back.levels.size(), 2u);
    EXPECT_EQ(back.levels.at("Walk").bestSeconds, 6.25);
    EXPECT_EQ(back.levels.at("Reach").fewestBlocks, 3);
    const sl::PlayerSettings& s = back.settings;
    // Compared exactly, not within a tolerance: 0.3f has no exact binary form, so the written text
    // needs enough digits to give the same float back.
    EXPECT_EQ(s.musicVolume, 0.3f);
    EXPECT_EQ(s.soundVolume, 0.0f);
    EXPECT_TRUE(s.fullscreen);
    EXPECT_EQ(s.windowWidth, 900);
    EXPECT_EQ(s.scaling, sl::Scaling::Fit);
    EXPECT_EQ(s.touchButtons, sl::TouchButtons::Never);
    EXPECT_EQ(s.controls, Sample().settings.controls);
    // Only the file itself remains: no temporary beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(tree.Path("new/folder")), {}), 1);
}

TEST(SaveFile, AFileThatIsNotASaveFileIsMovedAsideWithOneWarning) {
    // Pairs a file's text with the reason expected in the warning. The cut-off second text already
    // names a time for Walk, yet nothing is salvaged from it. A version in quotes counts as no
    // version, and 0 and 2 fall on either side of the accepted 1.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"", "not valid JSON"},
        {R"({"version": 1, "levels": {"Walk": {"bestSeconds": 6)", "not valid JSON"},
        {"[1, 2]", "not a JSON object"},
        {R"({"levels": {}})", "no version number"},
        {R"({"version": "1"})", "no version number"},
        {R"({"version": 0})", "version 0"},
        {R"({"version": 2, "levels": {"Walk": {}}})", "version 2, this game reads up to 1"},
    };
    for (const auto& [text, reason] : cases) {
        SCOPED_TRACE(text);
        // A fresh folder for each text, so a .bad file left by one case cannot satisfy the check
        // of the next.
        sl::test::TempTree tree;
        tree.Write("save.json", text);
        const sl::SaveFile file(tree.Dir());
        Warnings w;
        EXPECT_TRUE(file.Load().levels.empty());
        ASSERT_EQ(w.lines.size(), 1u);
        // The warning gives the full path, then the reason. The suffix is appended to the whole
        // name, so save.json becomes save.json.bad.
        EXPECT_THAT(w.lines[0], HasSubstr(file.Path() + ": " + reason));
        EXPECT_THAT(w.lines[0], HasSubstr("moved aside to " + file.Path() + ".bad"));
        EXPECT_FALSE(std::filesystem::exists(file.Path()));
        EXPECT_TRUE(std::filesystem::exists(file.Path() + ".bad"));
    }
}

TEST(SaveFile, ABadFieldKeepsItsDefaultAndTheRestStillCounts) {
    sl::test::TempTree tree;
    // Eight faults are mixed with good values, at the top level, inside levels and inside
    // settings, so that each fault is seen to cost just its own field.
    tree.Write("save.json", R"({"version": 1, "future": true,
        "levels": {"Walk": {"bestSeconds": -3, "fewestBlocks": 2}, "Reach": 7,
                   "Climb": {"bestSeconds": 9.5, "fewestBlocks": "two"}},
        "settings": {"musicVolume": 1.5, "soundVolume": 0.5, "fullscreen": 1,
                     "windowWidth": 800.0, "scaling": "stretch", "touchButtons": "always",
                     "bindings": [1]}})");
    const sl::SaveFile file(tree.Dir());
    Warnings w;
    const sl::SaveData d = file.Load();
    // The time of -3 falls back to 0 while the block count beside it is kept. Reach, being a
    // number instead of an object, gets no entry at all.
    EXPECT_EQ(d.levels.at("Walk").bestSeconds, 0);
    EXPECT_EQ(d.levels.at("Walk").fewestBlocks, 2);
    EXPECT_EQ(d.levels.count("Reach"), 0u);
    EXPECT_EQ(d.levels.at("Climb").bestSeconds, 9.5);
    EXPECT_EQ(d.levels.at("Climb").fewestBlocks, 0);
    // A volume of 1.5 is refused, not clamped to 1: the setting stays unset.
    EXPECT_EQ(d.settings.musicVolume, std::nullopt) << "the project's mix";
    EXPECT_EQ(d.settings.soundVolume, 0.5f);
    EXPECT_FALSE(d.settings.fullscreen);
    // Written as 800.0 in the file; a whole number with a decimal point is still accepted as an
    // integer.
    EXPECT_EQ(d.settings.windowWidth, 800);
    EXPECT_EQ(d.settings.scaling, sl::Scaling::Whole);
    EXPECT_EQ(d.settings.touchButtons, sl::TouchButtons::Always);
    EXPECT_TRUE(d.settings.controls.empty());
    // Bad fields do not condemn the file: it stays in place, unlike one that cannot be read as a
    // save file.
    EXPECT_TRUE(std::filesystem::exists(file.Path()));
    const std::vector<std::string> named = {"unknown field 'future'",
                                            "level 'Walk': 'bestSeconds' is out of range",
                                            "level 'Reach' is not an object",
                                            "'fewestBlocks' is not a number",
                                            "settings: 'musicVolume' is out of range",
                                            "'fullscreen' is not true or false",
                                            "'scaling' is not one of the known choices",
                                            "'bindings' is not an object"};
    // The equal count together with the search for each text rules out extra warnings, while
    // leaving their order free.
    ASSERT_EQ(w.lines.size(), named.size());
    for (const std::string& n : named)
        EXPECT_THAT(w.lines, testing::Contains(HasSubstr(n)));
}

TEST(SaveFile, ARemappedControlKeepsItsKnownNamesAndOneWithoutAnyIsSkipped) {
    sl::test::TempTree tree;
    // Covers a list with some unknown names, one with no known name, one of nine keys where eight
    // is the limit, values of the wrong type, and unknown fields at three depths.
    tree.Write("save.json", R"({"version": 1, "settings": {"bindings": {"touch": [],
        "buttons": {"Jump": {"keys": ["K", "Spacebar", 3], "pad": ["Y"]},
                    "Crouch": {"keys": ["Nope"]},
                    "Pause": {"keys": ["A", "B", "C", "D", "E", "F", "G", "H", "I"]},
                    "Restart": "T", "Contract": {"keys": [], "pad": ["X"], "touch": ["Up"]}},
        "axes": {"Horizontal": {"positive": {"keys": ["L"]}, "up": {}}, "Vertical": 1}}}})");
    const sl::SaveFile file(tree.Dir());
    Warnings w;
    const std::vector<sl::RemappedControl> controls = file.Load().settings.controls;
    // Jump loses two of its three keys and keeps K and Y. Contract has an empty key list but
    // stays, because its pad button is enough. The "positive" half of Horizontal becomes direction
    // 1. Crouch and Pause end up with nothing, so they are dropped.
    EXPECT_THAT(controls, testing::UnorderedElementsAre(
                              sl::RemappedControl{{"Jump", 0}, {sl::Key::K}, {sl::PadButton::Y}},
                              sl::RemappedControl{{"Contract", 0}, {}, {sl::PadButton::X}},
                              sl::RemappedControl{{"Horizontal", 1}, {sl::Key::L}, {}}));
    // Crouch and Pause each give two lines: one for the bad list and one saying that the control
    // is not remapped.
    const std::vector<std::string> named = {
        "bindings: unknown field 'touch' ignored",
        "bindings: Jump: 'keys': unknown key \"Spacebar\" skipped",
        "bindings: Jump: 'keys': unknown key 3 skipped",
        "bindings: Crouch: 'keys': unknown key \"Nope\" skipped",
        "bindings: Crouch: not remapped",
        "bindings: Pause: 'keys' is not a list of up to 8 names",
        "bindings: Pause: not remapped",
        "bindings: Restart is not an object",
        "bindings: Contract: unknown field 'touch' ignored",
        "bindings: Horizontal: unknown field 'up' ignored",
        "bindings: Vertical is not an object"};
    EXPECT_EQ(w.lines.size(), named.size());
    for (const std::string& n : named)
        EXPECT_THAT(w.lines, testing::Contains(HasSubstr(n)));
}

TEST(SaveStore, KeepsTheBetterTimeAndFewerBlocksAndNothingWhileHeld) {
    sl::test::TempTree tree;
    sl::Engine engine;
    const sl::Engine::Scope scope{engine};
    {
        // The inner block ends the store's life before the file is read back, so the check sees
        // what is on disk after the store has gone.
        sl::SaveStore store(engine, tree.Dir());
        EXPECT_EQ(sl::SaveStore::Current(), &store);
        {
            sl::Engine other; // another engine at work does not see this engine's store
            // The current store is looked up through the engine in scope. When this scope ends the
            // outer engine is current again, and its store with it.
            const sl::Engine::Scope inner{other};
            EXPECT_EQ(sl::SaveStore::Current(), nullptr);
        }
        EXPECT_EQ(sl::SaveStore::Current(), &store);
        store.RecordFinish("Walk", 10, 3);
        // Slower but with fewer blocks. The two records are kept apart, so the result is 10
        // seconds from the first run and 2 blocks from the second.
        store.RecordFinish("Walk", 12, 2);
        store.SetHeld(true);
        // This run would beat both records, and Reach would be a new level. The store is destroyed
        // while still held, so the file shows that held finishes are dropped, not saved later.
        store.RecordFinish("Walk", 1, 1);
        store.RecordFinish("Reach", 5, 1);
    }
    EXPECT_EQ(sl::SaveStore::Current(), nullptr);
    const sl::SaveData d = sl::SaveFile(tree.Dir()).Load();
    ASSERT_EQ(d.levels.size(), 1u);
    EXPECT_EQ(d.levels.at("Walk").bestSeconds, 10);
    EXPECT_EQ(d.levels.at("Walk").fewestBlocks, 2);
}

TEST(SaveFile, AFolderThatCannotBeWrittenFailsWithOneLine) {
    sl::test::TempTree tree;
    // A plain file takes the folder's name, so the folder cannot be created. This fails without
    // relying on access rights, which a privileged user could bypass.
    tree.Write("blocker", "a file where the folder should be");
    const sl::SaveFile file(tree.Path("blocker"));
    Warnings w;
    EXPECT_FALSE(file.Store(Sample()));
    ASSERT_EQ(w.lines.size(), 1u);
    EXPECT_THAT(w.lines[0], HasSubstr(file.Path() + ": cannot be saved"));
}
