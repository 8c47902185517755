/*
 * Checks the exact message the scene loader gives for faulty scene and template files. A table
 * pairs the files of a small scene folder with the text expected for them. The test writes a row's
 * files into a temporary folder, loads s.json from it and compares the text of the LoadError that
 * is thrown. The test component types have to be registered before the first load, because many
 * rows name FieldProbe or Target and would otherwise fail as unknown types.
 */
#include "platform/data/SceneLoader.h"
#include "platform/data/TemplateStore.h"
#include "platform/scene/Scene.h"

#include "data/TempTree.h"
#include "data/TestComponents.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace sl {
namespace {

// One row: a scene folder with a fault in it and the message that fault must cause. Each file is a
// path below the folder and the text to write there; an empty list leaves s.json missing. The
// expected text starts at the faulty file's name, because the folder in front of it is known only
// when the test runs.
struct BadScene {
    // Names the row in a failure report; it plays no part in the load.
    const char* what;
    // Files of the scene folder; "s.json" is the scene loaded.
    std::vector<std::pair<std::string, std::string>> files;
    // The whole line, after "DIR/".
    const char* error;
};

// A scene with one object "A" holding the given component.
std::string WithProbe(const std::string& fields) {
    // The fields are pasted in as they are after the type and a comma, so they must be the inside
    // of a JSON object, such as "m_count": 1.5, without outer braces. An empty string would leave
    // a trailing comma and turn the row into a malformed JSON case. The probe is the sole
    // component of A, so messages for these rows point to components[0].
    return R"({"objects": [{"name": "A", "components": [{"type": "FieldProbe", )" + fields +
           "}]}]}";
}

// A message gives the file, the object's path, the field's path and the fault, leaving out parts
// that don't apply. In "s.json: A/B: components[0].type: ..." the fault is in the first component
// of B, a child of A. An object without a name appears as GameObject, and a list entry that is no
// object at all is given by its index, counted from 0. A fault inside a template names the
// template's file, not the scene's. Object, component and template ids of one file must differ
// from each other, but ids inside a template file can't be referenced from the scene.
const std::vector<BadScene> kBadScenes = {
    {"missing file", {}, "s.json: cannot read file"},
    {"malformed JSON",
     {{"s.json", "{\n  \"objects\": [\n  }\n"}},
     "s.json: malformed JSON at line 3, column 3: syntax error while parsing value - unexpected "
     "'}'; expected '[', '{', or a literal"},
    {"root not an object", {{"s.json", "[]"}}, "s.json: expected an object, found a list"},
    {"unknown top-level field",
     {{"s.json", R"({"objects": [], "tiles": 1})"}},
     "s.json: tiles: unknown field"},
    {"no objects", {{"s.json", "{}"}}, "s.json: objects: missing"},
    {"objects not a list",
     {{"s.json", R"({"objects": {}})"}},
     "s.json: objects: expected a list, found an object"},
    {"entry not an object",
     {{"s.json", R"({"objects": [{"name": "A"}, 3]})"}},
     "s.json: objects[1]: expected an object, found a number"},
    {"child not an object",
     {{"s.json", R"({"objects": [{"name": "A", "children": [{"name": "B"}, "C"]}]})"}},
     "s.json: A: children[1]: expected an object, found a string"},
    {"unknown object field",
     {{"s.json", R"({"objects": [{"name": "A", "colour": 1}]})"}},
     "s.json: A: colour: unknown field"},
    {"unnamed object",
     {{"s.json", R"({"objects": [{"active": 1}]})"}},
     "s.json: GameObject: active: expected a bool, found a number"},
    {"bad position",
     {{"s.json", R"({"objects": [{"name": "A", "position": [1]}]})"}},
     "s.json: A: position: expected a list of 2 to 3 numbers"},
    {"bad scale element",
     {{"s.json", R"({"objects": [{"name": "A", "scale": [1, "2"]}]})"}},
     "s.json: A: scale[1]: expected a number, found a string"},
    {"unknown layer",
     {{"s.json", R"({"objects": [{"name": "A", "layer": "Lava"}]})"}},
     "s.json: A: layer: unknown layer 'Lava'"},
    {"layer out of range",
     {{"s.json", R"({"objects": [{"name": "A", "layer": 32}]})"}},
     "s.json: A: layer: layer 32 is outside 0..31"},
    {"layer of wrong kind",
     {{"s.json", R"({"objects": [{"name": "A", "layer": true}]})"}},
     "s.json: A: layer: expected a layer name or number, found a bool"},
    {"unknown component",
     {{"s.json", R"({"objects": [{"name": "A", "components": [
        {"type": "FieldProbe"}, {"type": "Nope"}]}]})"}},
     "s.json: A: components[1].type: unknown component type 'Nope'"},
    {"component without type",
     {{"s.json", R"({"objects": [{"name": "A", "components": [
        {"m_count": 1}]}]})"}},
     "s.json: A: components[0].type: missing"},
    {"abstract component",
     {{"s.json", R"({"objects": [{"name": "A", "components": [
        {"type": "Behaviour"}]}]})"}},
     "s.json: A: components[0].type: component type 'Behaviour' is abstract"},
    {"nested object path",
     {{"s.json", R"({"objects": [{"name": "A", "children": [
        {"name": "B", "components": [{"type": "Nope"}]}]}]})"}},
     "s.json: A/B: components[0].type: unknown component type 'Nope'"},
    {"unknown field",
     {{"s.json", WithProbe(R"("m_cont": 1)")}},
     "s.json: A: components[0].m_cont: unknown field"},
    {"wrong type",
     {{"s.json", WithProbe(R"("m_count": "7")")}},
     "s.json: A: components[0].m_count: expected a number, found a string"},
    {"fraction for int",
     {{"s.json", WithProbe(R"("m_count": 1.5)")}},
     "s.json: A: components[0].m_count: expected a whole number"},
    {"wrong type in list",
     {{"s.json", WithProbe(R"("m_values": [1, true])")}},
     "s.json: A: components[0].m_values[1]: expected a number, found a bool"},
    {"wrong type in record",
     {{"s.json", WithProbe(R"("m_mix": {"m_gain": "x"})")}},
     "s.json: A: components[0].m_mix.m_gain: expected a number, found a string"},
    {"unknown field in record",
     {{"s.json", WithProbe(R"("m_mix": {"gain": 1})")}},
     "s.json: A: components[0].m_mix.gain: unknown field"},
    {"reference not a ref",
     {{"s.json", WithProbe(R"("m_target": "A")")}},
     "s.json: A: components[0].m_target: expected a reference {\"ref\": \"id\"} or null"},
    {"dangling reference",
     {{"s.json", WithProbe(R"("m_target": {"ref": "ghost"})")}},
     "s.json: A: components[0].m_target: dangling reference 'ghost'"},
    {"dangling reference in list",
     {{"s.json", WithProbe(R"("m_links": [null, {"ref": "ghost"}])")}},
     "s.json: A: components[0].m_links[1]: dangling reference 'ghost'"},
    {"reference without the component",
     {{"s.json", R"({"objects": [
        {"name": "A", "components": [{"type": "FieldProbe", "m_targetPart": {"ref": "b"}}]},
        {"name": "B", "id": "b", "components": [{"type": "FieldProbe", "id": "bp"}]}]})"}},
     "s.json: A: components[0].m_targetPart: reference 'b' has no Target"},
    {"component reference of the wrong class",
     {{"s.json", R"({"objects": [
        {"name": "A", "components": [{"type": "FieldProbe", "m_targetPart": {"ref": "bp"}}]},
        {"name": "B", "components": [{"type": "FieldProbe", "id": "bp"}]}]})"}},
     "s.json: A: components[0].m_targetPart: reference 'bp' has no Target"},
    {"absolute asset path",
     {{"s.json", WithProbe(R"("m_sprite": "/etc/a.png")")}},
     "s.json: A: components[0].m_sprite: asset path '/etc/a.png' must be relative and stay "
     "inside assets/"},
    {"escaping asset path",
     {{"s.json", WithProbe(R"("m_sprite": "a/../../b.png")")}},
     "s.json: A: components[0].m_sprite: asset path 'a/../../b.png' must be relative and stay "
     "inside assets/"},
    {"duplicate object id",
     {{"s.json", R"({"objects": [{"name": "A", "id": "x"},
        {"name": "B", "id": "x"}]})"}},
     "s.json: B: id: duplicate id 'x'"},
    {"component id clashing with object id",
     {{"s.json", R"({"objects": [{"name": "A",
        "id": "x", "components": [{"type": "Target", "id": "x"}]}]})"}},
     "s.json: A: components[0].id: duplicate id 'x'"},
    {"object id clashing with template id",
     {{"s.json", R"({"templates": {"T": "t.json"}, "objects": [{"name": "A", "id": "T"}]})"},
      {"t.json", R"({"object": {}})"}},
     "s.json: A: id: duplicate id 'T'"},
    {"empty id",
     {{"s.json", R"({"objects": [{"name": "A", "id": ""}]})"}},
     "s.json: A: id: must not be empty"},
    {"unknown template",
     {{"s.json", R"({"objects": [{"name": "A", "template": "Nope"}]})"}},
     "s.json: A: template: unknown template 'Nope'"},
    {"unnamed copy of an unknown template",
     {{"s.json", R"({"objects": [{"template": "Nope"}]})"}},
     "s.json: GameObject: template: unknown template 'Nope'"},
    {"template file missing",
     {{"s.json", R"({"templates": {"T": "t/none.json"}, "objects": []})"}},
     "s.json: templates.T: cannot read template file 't/none.json'"},
    {"escaping template path",
     {{"s.json", R"({"templates": {"T": "../t.json"}, "objects": []})"}},
     "s.json: templates.T: template path '../t.json' must be relative and stay inside the scene "
     "folder"},
    {"absolute template path",
     {{"s.json", R"({"templates": {"T": "/tmp/t.json"}, "objects": []})"}},
     "s.json: templates.T: template path '/tmp/t.json' must be relative and stay inside the "
     "scene folder"},
    {"template cycle",
     {{"s.json", R"({"templates": {"A": "t/a.json"}, "objects": []})"},
      {"t/a.json", R"({"templates": {"B": "t/b.json"}, "object": {}})"},
      {"t/b.json", R"({"templates": {"A": "t/./a.json"}, "object": {}})"}},
     "t/b.json: templates.A: template cycle: t/a.json -> t/b.json -> t/a.json"},
    {"template naming itself",
     {{"s.json", R"({"templates": {"A": "a.json"}, "objects": []})"},
      {"a.json", R"({"templates": {"Me": "a.json"}, "object": {}})"}},
     "a.json: templates.Me: template cycle: a.json -> a.json"},
    {"fault inside a template names the template file",
     {{"s.json", R"({"templates": {"T": "t/t.json"}, "objects": [{"template": "T"}]})"},
      {"t/t.json", R"({"object": {"name": "Root", "children": [{"name": "Kid",
        "components": [{"type": "Target", "m_weight": "heavy"}]}]}})"}},
     "t/t.json: Root/Kid: components[0].m_weight: expected a number, found a string"},
    {"template without object",
     {{"s.json", R"({"templates": {"T": "t.json"}, "objects": []})"}, {"t.json", "{}"}},
     "t.json: object: missing"},
    {"template ids are local to their file",
     {{"s.json", R"({"templates": {"T": "t.json"}, "objects": [
        {"name": "A", "components": [{"type": "FieldProbe", "m_target": {"ref": "inside"}}]}]})"},
      {"t.json", R"({"object": {"name": "R", "id": "inside"}})"}},
     "s.json: A: components[0].m_target: dangling reference 'inside'"},
};

// Goes through the table row by row. The checks don't stop the loop when they fail, so one run can
// report several wrong messages, each marked with its row's name.
TEST(SceneLoaderErrors, EachFaultIsOneLineNamingFileObjectAndField) {
    test::RegisterTestComponents();
    for (const BadScene& c : kBadScenes) {
        SCOPED_TRACE(c.what);
        // A new folder for each row, so a file left by an earlier row can't satisfy a later one
        // that expects it to be missing. It has to outlive the catch block, which needs its path
        // for the expected text.
        const test::TempTree tree;
        // Template rows write several files, some in subfolders such as t/a.json, and they must be
        // in place before the load because the scene refers to them by path.
        for (const auto& [path, text] : c.files)
            tree.Write(path, text);
        // Several rows use the same template ids and file names with other contents, so the store
        // must not be carried over from row to row.
        TemplateStore templates;
        // Takes whatever the loader builds before it meets the fault and goes away with the row,
        // so no object reaches the next load.
        Scene staging(Scene::Kind::Inert);
        try {
            LoadScene({tree.Path("s.json"), tree.Dir()}, nullptr, templates, staging);
            // Reached only if the load throws nothing, which would mean that the fault went
            // unnoticed. An exception of another type isn't caught here and ends the test at that
            // row.
            ADD_FAILURE() << "loaded";
        } catch (const LoadError& e) {
            // The right side is a std::string, so this compares the text and not two pointers. The
            // whole line has to match: a change to the wording, the quoting or the order of the
            // parts in the loader must be made in the table as well.
            EXPECT_EQ(e.what(), tree.Dir() + "/" + c.error);
            // The malformed JSON row has line breaks in its input, and none of them may reach the
            // message. This also catches a row whose own expected text holds a line break, which
            // the comparison above would accept.
            EXPECT_EQ(std::string(e.what()).find('\n'), std::string::npos);
        }
    }
}

} // namespace
} // namespace sl
