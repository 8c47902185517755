/*
 * Checks how Project::Load turns a folder's project.json into settings, layer names, collision
 * masks and a scene list. The first four tests share one fixture folder and compare against fixed
 * values, so an edit to that fixture has to be matched here. The defaults test and the bad-input
 * test instead write their own project.json into a TempTree. For bad input the complete LoadError
 * text is compared, path included, so rewording a message in the loader means changing the table
 * too.
 */
#include "platform/data/Project.h"

#include "data/TempTree.h"

#include <gtest/gtest.h>

namespace sl {
namespace {

const std::string kFixture = std::string(SL_FIXTURES_DIR) + "/data/project";

TEST(Project, ReadsEverySetting) {
    const Project p = Project::Load(kFixture);
    EXPECT_FLOAT_EQ(p.pixelsPerUnit, 16);
    EXPECT_FLOAT_EQ(p.fixedStep, 0.02f);
    EXPECT_EQ(p.gravity, Vec2(0, -100));
    EXPECT_EQ(p.velocityIterations, 6);
    EXPECT_EQ(p.positionIterations, 2);
    // The bindings stay as JSON text at this stage and are compared character by character, so a
    // change in spacing or key order would fail here.
    EXPECT_EQ(p.bindingsJson, R"({"Jump":["Space","Up"]})");
    // Dir() gives back the folder just as it was passed to Load; the scene path checks further
    // down build on the same form.
    EXPECT_EQ(p.Dir(), kFixture);
}

TEST(Project, NamesLayersAndFindsThem) {
    const Project p = Project::Load(kFixture);
    EXPECT_EQ(p.LayerByName("Player"), 9);
    // Slot 13 is the first one past the thirteen default names (0 to 12), so this name has to come
    // from the fixture.
    EXPECT_EQ(p.LayerByName("Hazard"), 13);
    EXPECT_EQ(p.LayerByName("Ignore Raycast"), 2);
    EXPECT_EQ(p.LayerByName("Nope"), -1);
    EXPECT_EQ(p.LayerByName(""), -1); // unnamed layers are not found by an empty name
}

TEST(Project, IgnoredPairsClearBothDirectionsOnly) {
    const Project p = Project::Load(kFixture);
    EXPECT_FALSE(p.LayersCollide(9, 10));
    EXPECT_FALSE(p.LayersCollide(10, 9));
    // A layer can be paired with itself: 13 ignores 13 but still meets 10.
    EXPECT_FALSE(p.LayersCollide(13, 13));
    EXPECT_TRUE(p.LayersCollide(9, 9));
    EXPECT_TRUE(p.LayersCollide(9, 8));
    EXPECT_TRUE(p.LayersCollide(10, 13));
    // Bit b of mask a says whether layers a and b collide. With only bit 10 cleared, layer 9's
    // mask is 0xFFFFFBFF.
    EXPECT_EQ(p.collisionMasks[9], ~(1u << 10));
    // Layers run from 0 to 31, so -1 and 32 must answer false rather than reach outside the masks.
    EXPECT_FALSE(p.LayersCollide(-1, 0));
    EXPECT_FALSE(p.LayersCollide(0, 32));
}

TEST(Project, ScenesAreFoundByNameAndLieUnderScenesFolder) {
    const Project p = Project::Load(kFixture);
    EXPECT_EQ(p.firstScene, "Level");
    ASSERT_EQ(p.scenes.size(), 2u);
    const SceneEntry* other = p.FindScene("Other");
    ASSERT_NE(other, nullptr);
    // The entry's file is relative to the scenes folder and may lie in a subfolder of it.
    EXPECT_EQ(p.ScenePath(*other), kFixture + "/scenes/sub/other.json");
    EXPECT_EQ(p.ScenesDir(), kFixture + "/scenes");
    // Names are matched with case, and an unknown name gives a null pointer instead of an error.
    EXPECT_EQ(p.FindScene("level"), nullptr);
}

TEST(Project, MissingSettingsTakeDefaults) {
    const test::TempTree tree;
    tree.Write("project.json",
               R"({"firstScene": "A", "scenes": [{"name": "A", "file": "a.json"}]})");
    const Project p = Project::Load(tree.Dir());
    EXPECT_FLOAT_EQ(p.fixedStep, 1.0f / 60.0f);
    // This comes to about -313.92 on y.
    EXPECT_EQ(p.gravity, Vec2(0, -9.81f * 32.0f));
    EXPECT_EQ(p.velocityIterations, 8);
    EXPECT_EQ(p.positionIterations, 3);
    EXPECT_EQ(p.bindingsJson, "");
    const char* names[] = {"Default",   "TransparentFX", "Ignore Raycast", "Builtin3", "Water",
                           "GUI",       "Builtin6",      "Builtin7",       "Ground",   "Player",
                           "Carryable", "Trigger",       "NoPause"};
    for (int i = 0; i < LayerTable::kCount; ++i) {
        // The test for 13 also keeps the index inside names; the slots from 13 on must be unnamed.
        const std::string expected = i < 13 ? names[i] : "";
        EXPECT_EQ(p.layers.Name(i), expected) << "layer " << i;
    }
    // With no ignored pairs each mask has its 32 bits set, so a layer collides with all others and
    // with itself.
    for (int a = 0; a < LayerTable::kCount; ++a)
        EXPECT_EQ(p.collisionMasks[static_cast<size_t>(a)], ~0u) << "layer " << a;
}

// One rejected input: what labels the failure output, and error is the message expected after the
// path.
struct BadProject {
    const char* what;
    const char* json;  // nullptr: no project.json at all
    const char* error; // after "DIR/project.json: "
};

// Many rows have more than one fault and so also fix which is reported first: {"colour": 1} lacks
// scenes as well, yet the unknown field is named. A new row must expect the fault the loader meets
// first. A short layers list replaces just its own slots, which is why "Ground" in slot 1 clashes
// with the default name in slot 8.
const BadProject kBadProjects[] = {
    {"missing file", nullptr, "cannot read file"},
    {"malformed", "{\n \"scenes\": [,\n}",
     "malformed JSON at line 2, column 13: syntax error while parsing value - unexpected ','; "
     "expected '[', '{', or a literal"},
    {"not an object", "[]", "expected an object, found a list"},
    {"unknown field", R"({"colour": 1})", "colour: unknown field"},
    {"no scenes", R"({"firstScene": "A"})", "scenes: missing"},
    {"empty scene list", R"({"firstScene": "A", "scenes": []})",
     "scenes: expected at least one scene"},
    {"scene escaping scenes/", R"({"scenes": [{"name": "A", "file": "../a.json"}]})",
     "scenes[0].file: scene file '../a.json' must be relative and stay inside scenes/"},
    {"absolute scene file", R"({"scenes": [{"name": "A", "file": "/tmp/a.json"}]})",
     "scenes[0].file: scene file '/tmp/a.json' must be relative and stay inside scenes/"},
    {"duplicate scene name",
     R"({"scenes": [{"name": "A", "file": "a.json"}, {"name": "A", "file": "b.json"}]})",
     "scenes[1].name: duplicate scene name 'A'"},
    {"unnamed scene", R"({"scenes": [{"name": "", "file": "a.json"}]})",
     "scenes[0].name: must not be empty"},
    {"unknown scene field", R"({"scenes": [{"name": "A", "path": "a.json"}]})",
     "scenes[0].path: unknown field"},
    {"no first scene", R"({"scenes": [{"name": "A", "file": "a.json"}]})", "firstScene: missing"},
    {"unknown first scene", R"({"firstScene": "B", "scenes": [{"name": "A", "file": "a.json"}]})",
     "firstScene: unknown scene 'B'"},
    {"unknown layer in pair", R"({"ignoreCollisions": [["Player", "Nope"]]})",
     "ignoreCollisions[0][1]: unknown layer 'Nope'"},
    {"pair of three", R"({"ignoreCollisions": [["Player", "Ground", "Water"]]})",
     "ignoreCollisions[0]: expected a list of 2 layer names"},
    {"duplicate layer name", R"({"layers": ["Default", "Ground"]})",
     "layers[1]: layer name 'Ground' is also layer 8"},
    {"layer name not a string", R"({"layers": ["Default", 3]})",
     "layers[1]: expected a string, found a number"},
    {"too many layers",
     R"({"layers": ["0","1","2","3","4","5","6","7","8","9","10","11","12","13","14","15","16",
                    "17","18","19","20","21","22","23","24","25","26","27","28","29","30","31",
                    "32"]})",
     "layers: expected at most 32 names"},
    {"zero fixed step", R"({"fixedStep": 0})", "fixedStep: must be within 0.001..1, found 0"},
    {"solver iterations that would hang a step", R"({"velocityIterations": 2e9})",
     "velocityIterations: must be within 1..100, found 2e+09"},
    {"no position iterations", R"({"positionIterations": 0})",
     "positionIterations: must be within 1..100, found 0"},
    {"fractional iterations", R"({"velocityIterations": 2.5})",
     "velocityIterations: expected a whole number"},
    {"gravity of one number", R"({"gravity": [1]})", "gravity: expected a list of 2 numbers"},
};

TEST(Project, RejectsBadInputWithOneLine) {
    for (const BadProject& c : kBadProjects) {
        SCOPED_TRACE(c.what);
        const test::TempTree tree;
        // A null json leaves the folder empty, which is the missing file case.
        if (c.json) tree.Write("project.json", c.json);
        try {
            Project::Load(tree.Dir());
            // ADD_FAILURE records the failure and lets the loop go on to the remaining rows, where
            // FAIL would leave the test.
            ADD_FAILURE() << "loaded";
        } catch (const LoadError& e) {
            EXPECT_EQ(e.what(), tree.Path("project.json") + ": " + c.error);
        }
    }
}

} // namespace
} // namespace sl
