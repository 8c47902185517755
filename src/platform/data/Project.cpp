/*
 * Turns project.json into a Project and answers questions about its scenes and layers. Load reads
 * and parses the text, then hands the root to a ProjectReader, which writes straight into the
 * Project being built; a fault leaves by exception, so the caller never gets a half-filled one.
 * The reading order matters, because ignored pairs are looked up among the layer names and the
 * first scene among the scenes. The FieldScope objects alive when a check fails tell the error
 * line which field it concerns.
 */
#include "platform/data/Project.h"

#include "platform/data/DataChecks.h"
#include "platform/data/JsonDocument.h"
#include "platform/scene/Fields.h"

#include <filesystem>

namespace sl {
namespace {

namespace fs = std::filesystem;

// Bounds of the project's settings. The step is at least a millisecond (a frame
// runs at most a third of a second of steps), the solver runs at most 100 iterations a step.
constexpr double kLeastPositive = 1e-3;
constexpr double kShortestStep = 1e-3;
constexpr double kLongestStep = 1;
constexpr double kMostGravity = 1e6;
constexpr double kMostIterations = 100;

// Reads one project.json onto a Project, member by member.
class ProjectReader {
public:
    ProjectReader(Project& project, LoadContext& ctx) : m_p(project), m_ctx(ctx) {}

    void Read(const DataNode& root) {
        RequireObject(root, m_ctx);
        RequireKnownKeys(root, m_ctx,
                         {"layers", "ignoreCollisions", "pixelsPerUnit", "fixedStep", "gravity",
                          "velocityIterations", "positionIterations", "bindings", "firstScene",
                          "scenes"});
        // Must come before the ignored pairs: LayerAt searches m_p.layers, so a name given in this
        // file would otherwise still be unknown.
        if (root.Has("layers")) ReadLayers(root.Get("layers"));
        if (root.Has("ignoreCollisions")) ReadIgnoredPairs(root.Get("ignoreCollisions"));
        ReadWithin(root, "pixelsPerUnit", m_p.pixelsPerUnit, {kLeastPositive, 1e4});
        ReadWithin(root, "fixedStep", m_p.fixedStep, {kShortestStep, kLongestStep});
        ReadWithin(root, "gravity", m_p.gravity, {-kMostGravity, kMostGravity});
        ReadWithin(root, "velocityIterations", m_p.velocityIterations, {1, kMostIterations});
        ReadWithin(root, "positionIterations", m_p.positionIterations, {1, kMostIterations});
        if (root.Has("bindings")) m_p.bindingsJson = JsonDocument::ToText(root.Get("bindings"));
        // Both members are required, so they are passed on without a Has test and their readers
        // report a null node as missing. The first scene goes last because it must match an entry
        // in m_p.scenes.
        ReadScenes(root.Get("scenes"));
        ReadFirstScene(root.Get("firstScene"));
    }

private:
    template <class T>
    void Read(const DataNode& root, const char* key, T& value) {
        FieldScope scope(m_ctx, key);
        FieldCodec<T>::Read(root.Get(key), value, m_ctx);
    }

    // An absent key leaves the Project's default in place, unchecked. A present value is stored
    // before its range is checked, which relies on the failure abandoning the whole Project.
    template <class T>
    void ReadWithin(const DataNode& root, const char* key, T& value, Bounds bounds) {
        if (!root.Has(key)) return;
        Read(root, key, value);
        // The scope inside Read has already closed, so the key is named again for a range error.
        FieldScope scope(m_ctx, key);
        CheckValue(value, bounds, m_ctx);
    }

    void ReadLayers(const DataNode& list) {
        FieldScope scope(m_ctx, "layers");
        RequireList(list, m_ctx);
        if (list.Size() > LayerTable::kCount)
            m_ctx.Fail("expected at most " + std::to_string(LayerTable::kCount) + " names");
        for (size_t i = 0; i < list.Size(); ++i) {
            FieldScope item(m_ctx, i);
            m_p.layers.SetName(static_cast<int>(i), list.At(i).AsString(m_ctx));
        }
        // A second pass, because names must be compared with the finished table. If layer 1 were
        // called "X" by default, the list ["X", "Y"] would clash during the first pass, though
        // layer 1 is about to become "Y".
        for (size_t i = 0; i < list.Size(); ++i)
            CheckUnique(static_cast<int>(i));
    }

    // Layers the list leaves out keep their default names, so compare with all of them.
    void CheckUnique(int layer) {
        const std::string& name = m_p.layers.Name(layer);
        // An empty name skips the loop, so several layers may be left unnamed.
        for (int other = 0; other < LayerTable::kCount && !name.empty(); ++other) {
            if (other == layer || m_p.layers.Name(other) != name) continue;
            FieldScope item(m_ctx, static_cast<size_t>(layer));
            m_ctx.Fail("layer name '" + name + "' is also layer " + std::to_string(other));
        }
    }

    // A list of [layerA, layerB] pairs that do not collide with each other.
    void ReadIgnoredPairs(const DataNode& list) {
        FieldScope scope(m_ctx, "ignoreCollisions");
        RequireList(list, m_ctx);
        for (size_t i = 0; i < list.Size(); ++i) {
            FieldScope item(m_ctx, i);
            const DataNode pair = list.At(i);
            if (!pair.IsArray() || pair.Size() != 2) m_ctx.Fail("expected a list of 2 layer names");
            const int a = LayerAt(pair, 0);
            const int b = LayerAt(pair, 1);
            // Both masks change so that the table stays symmetric. For a = 1 and b = 3, a full
            // mask 1 becomes 0xFFFFFFF7 and a full mask 3 becomes 0xFFFFFFFD. Naming one layer
            // twice clears its own bit, so it no longer collides with itself; repeating a pair
            // changes nothing.
            m_p.collisionMasks[static_cast<size_t>(a)] &= ~(1u << b);
            m_p.collisionMasks[static_cast<size_t>(b)] &= ~(1u << a);
        }
    }

    int LayerAt(const DataNode& pair, size_t i) {
        FieldScope scope(m_ctx, i);
        const std::string name = pair.At(i).AsString(m_ctx);
        const int layer = m_p.layers.Find(name);
        // Fail throws, so a negative result never gets as far as the caller's array index and
        // shift.
        if (layer < 0) m_ctx.Fail("unknown layer '" + name + "'");
        return layer;
    }

    void ReadScenes(const DataNode& list) {
        FieldScope scope(m_ctx, "scenes");
        if (list.IsNull()) m_ctx.Fail("missing");
        RequireList(list, m_ctx);
        if (list.Size() == 0) m_ctx.Fail("expected at least one scene");
        for (size_t i = 0; i < list.Size(); ++i) {
            FieldScope item(m_ctx, i);
            // The entry is appended only after ReadScene returns, so the duplicate test in there
            // sees just the earlier scenes.
            m_p.scenes.push_back(ReadScene(list.At(i)));
        }
    }

    SceneEntry ReadScene(const DataNode& node) {
        RequireObject(node, m_ctx);
        RequireKnownKeys(node, m_ctx, {"name", "file"});
        SceneEntry entry;
        {
            FieldScope scope(m_ctx, "name");
            entry.name = RequireName(node.Get("name"), m_ctx);
            if (m_p.FindScene(entry.name)) m_ctx.Fail("duplicate scene name '" + entry.name + "'");
        }
        FieldScope scope(m_ctx, "file");
        entry.file = node.Get("file").AsString(m_ctx);
        // ScenePath joins this text to the scenes folder without another check, and joining an
        // absolute path would discard the folder altogether.
        if (!AssetPath::IsSafe(entry.file))
            m_ctx.Fail("scene file '" + entry.file + "' must be relative and stay inside scenes/");
        return entry;
    }

    void ReadFirstScene(const DataNode& node) {
        FieldScope scope(m_ctx, "firstScene");
        if (node.IsNull()) m_ctx.Fail("missing");
        m_p.firstScene = node.AsString(m_ctx);
        if (!m_p.FindScene(m_p.firstScene)) m_ctx.Fail("unknown scene '" + m_p.firstScene + "'");
    }

    Project& m_p;
    LoadContext& m_ctx;
};

} // namespace

Project::Project() {
    // Ignored pairs are recorded by clearing bits, so the masks have to start full; the array has
    // no initializer of its own.
    collisionMasks.fill(~0u);
}

Project Project::Load(const std::string& projectDir) {
    const std::string file = (fs::path(projectDir) / "project.json").generic_string();
    std::string text, why;
    if (!JsonDocument::ReadFile(file, text, &why)) throw LoadError(file + ": " + why);
    const JsonDocument doc = JsonDocument::Parse(text, file);
    Project project;
    project.m_dir = projectDir;
    LoadContext ctx(file);
    ProjectReader(project, ctx).Read(doc.Root());
    return project;
}

std::string Project::ScenesDir() const {
    return (fs::path(m_dir) / "scenes").generic_string();
}

std::string Project::ScenePath(const SceneEntry& entry) const {
    return (fs::path(ScenesDir()) / entry.file).generic_string();
}

// Asks the file system whether both paths lead to the same file, so it touches the disk for each
// scene it tries. With the error code, a missing file counts as no match instead of throwing.
const SceneEntry* Project::FindSceneFile(const std::string& path) const {
    for (const SceneEntry& s : scenes) {
        std::error_code ec;
        if (fs::equivalent(path, ScenePath(s), ec)) return &s;
    }
    return nullptr;
}

// The result points into the scenes vector, so adding or removing scenes can leave it dangling.
const SceneEntry* Project::FindScene(std::string_view name) const {
    for (const SceneEntry& s : scenes)
        if (s.name == name) return &s;
    return nullptr;
}

bool Project::LayersCollide(int a, int b) const {
    // The range test has to precede the index and the shift, and makes a layer out of range
    // collide with nothing. With mask 1 at 0xFFFFFFF7, layers 1 and 3 give a lowest bit of 0 after
    // the shift, hence false.
    if (a < 0 || b < 0 || a >= LayerTable::kCount || b >= LayerTable::kCount) return false;
    return (collisionMasks[static_cast<size_t>(a)] >> b) & 1u;
}

} // namespace sl
