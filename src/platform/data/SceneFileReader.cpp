/*
 * Builds game objects from the parsed JSON of one scene or template file. Each entry function
 * makes its own reader, so ids are local to a file, and runs it in a fixed order: templates,
 * object trees, references. ReadObject is the recursive core, which creates or clones an object,
 * applies what the node mentions and descends into its children. Templates, objects and components
 * share one id map, which Find serves when references are resolved at the end. A fault throws and
 * leaves the objects made so far in the target scene, for the caller to discard.
 */
#include "platform/data/SceneFileReader.h"

#include "platform/data/DataChecks.h"
#include "platform/data/LayerTable.h"
#include "platform/data/TemplateStore.h"
#include "platform/scene/Scene.h"

namespace sl {
namespace {

constexpr const char* kDefaultName = "GameObject";
// Bounds of an object's placement, far beyond any level; what the physics sees of it is
// bounded again by the colliders' own checks.
constexpr double kMaxPosition = 1e6;
constexpr double kMaxRotation = 1e6;
constexpr double kMaxScale = 1e4;

// Names an object in the error lines raised while it is read.
class ObjectScope {
public:
    ObjectScope(LoadContext& ctx, std::string name) : m_ctx(ctx) {
        ctx.PushObject(std::move(name));
    }
    ~ObjectScope() { m_ctx.PopObject(); }
    // A copy would pop the same name twice and spoil the path in later error lines.
    ObjectScope(const ObjectScope&) = delete;
    ObjectScope& operator=(const ObjectScope&) = delete;

private:
    LoadContext& m_ctx;
};

// Counts the objects being read, one within the other.
class DepthScope {
public:
    explicit DepthScope(int& depth) : m_depth(depth) { ++m_depth; }
    // Runs on an exception as well as on a normal return, so the count stays matched to the
    // nesting.
    ~DepthScope() { --m_depth; }
    DepthScope(const DepthScope&) = delete;
    DepthScope& operator=(const DepthScope&) = delete;

private:
    int& m_depth;
};

// Two numbers leave z as it was, so a placed template keeps its depth.
Vec3 ReadVec3(const DataNode& node, Vec3 current, LoadContext& ctx) {
    Vec3 v = current;
    FieldCodec<Vec3>::Read(node, v, ctx);
    // Whatever the codec put in z for a short list is replaced: with a current z of 5, [1, 2]
    // gives (1, 2, 5).
    if (node.Size() == 2) v.z = current.z;
    return v;
}

} // namespace

void ReadSceneFile(const DataNode& root, const FileSetup& setup) {
    SceneFileReader reader(setup);
    reader.ReadRoot(root, "objects");
    reader.ReadObjects(root.Get("objects"), nullptr, "objects");
    reader.ResolveReferences();
}

GameObject& ReadTemplateFile(const DataNode& root, const FileSetup& setup) {
    SceneFileReader reader(setup);
    reader.ReadRoot(root, "object");
    {
        // This scope closes before ReadObject starts, so errors inside the object are headed by
        // its own name and not by this field as well.
        FieldScope scope(reader.Context(), "object");
        RequireObject(root.Get("object"), reader.Context());
    }
    GameObject& object = reader.ReadObject(root.Get("object"), nullptr);
    reader.ResolveReferences();
    return object;
}

void SceneFileReader::ReadRoot(const DataNode& root, const char* body) {
    RequireObject(root, m_ctx);
    RequireKnownKeys(root, m_ctx, {"templates", body});
    // Templates are read before any object, because FindTemplate searches only what has been
    // registered by then.
    if (root.Has("templates")) ReadTemplates(root.Get("templates"));
    if (root.Has(body)) return;
    FieldScope scope(m_ctx, body);
    m_ctx.Fail("missing");
}

void SceneFileReader::ReadTemplates(const DataNode& map) {
    FieldScope scope(m_ctx, "templates");
    RequireObject(map, m_ctx);
    map.ForEachMember([&](const std::string& id, const DataNode& value) {
        FieldScope entry(m_ctx, id);
        if (id.empty()) m_ctx.Fail("empty template id");
        const std::string path = value.AsString(m_ctx);
        if (!AssetPath::IsSafe(path))
            m_ctx.Fail("template path '" + path +
                       "' must be relative and stay inside the scene folder");
        // May read another file on the spot, with a reader of its own that can come back to the
        // store for further templates. Two ids for one file receive the same root object.
        GameObject& root = m_setup.templates.Get(m_setup.rootDir, path, m_setup.layers, m_ctx);
        // Templates join the common id map so that references can name them, and so that no object
        // or component can take the same id.
        if (!m_ids.emplace(id, &root).second) m_ctx.Fail("duplicate id '" + id + "'");
        // The separate map keeps "template" from matching the id of an ordinary object.
        m_templates[id] = &root;
    });
}

void SceneFileReader::ReadObjects(const DataNode& list, GameObject* parent, const char* field) {
    {
        // The shape of the whole list is checked first, so a wrong entry is refused before any
        // object of this list is made. The scope then closes, since ReadObject puts the object's
        // name in the error path instead.
        FieldScope scope(m_ctx, field);
        RequireList(list, m_ctx);
        for (size_t i = 0; i < list.Size(); ++i) {
            FieldScope item(m_ctx, i);
            RequireObject(list.At(i), m_ctx);
        }
    }
    for (size_t i = 0; i < list.Size(); ++i)
        ReadObject(list.At(i), parent);
}

GameObject& SceneFileReader::ReadObject(const DataNode& node, GameObject* parent) {
    // Null means either no template or an unknown one. MakeObject tells them apart later, once the
    // scope below can name the object in the error.
    const GameObject* source = FindTemplate(node.Get("template"));
    const DataNode name = node.Get("name");
    // The error path uses the object's own name, else its template's, else the default. A name
    // that is not a string is passed over here and left to MakeObject.
    ObjectScope scope(m_ctx, name.IsString() ? name.AsString(m_ctx)
                             : source        ? source->Name()
                                             : kDefaultName);
    const DepthScope depth(m_depth);
    // Bounds the recursion between ReadObject and ReadObjects. An object at depth 64 is accepted
    // and its child at 65 is refused before it is created. Each file's reader counts from zero.
    if (m_depth > kMaxDepth) {
        FieldScope field(m_ctx, "children");
        m_ctx.Fail("objects nest deeper than " + std::to_string(kMaxDepth) + " levels");
    }
    RequireKnownKeys(node, m_ctx,
                     {"name", "id", "template", "layer", "active", "position", "rotation", "scale",
                      "components", "children"});
    // A copy starts out with its template's values, so the steps below replace only what this node
    // mentions, while its components and children are added to the copied ones.
    GameObject& object = MakeObject(node, parent, source);
    if (node.Has("id")) AddId(node.Get("id"), object);
    ReadLayer(node, object);
    ReadPlacement(node, object);
    if (node.Has("components")) ReadComponents(node.Get("components"), object);
    if (node.Has("children")) ReadObjects(node.Get("children"), &object, "children");
    // Applied last, when the object's components and children are already in place.
    if (node.Has("active")) {
        FieldScope field(m_ctx, "active");
        object.SetActive(node.Get("active").AsBool(m_ctx));
    }
    return object;
}

const GameObject* SceneFileReader::FindTemplate(const DataNode& node) const {
    // A value of another kind also gives null; MakeObject then raises the error, because the key
    // is present without a source.
    if (!node.IsString()) return nullptr;
    const auto it = m_templates.find(node.AsString(m_ctx));
    return it == m_templates.end() ? nullptr : it->second;
}

GameObject& SceneFileReader::MakeObject(const DataNode& node, GameObject* parent,
                                        const GameObject* source) {
    if (node.Has("template") && !source) {
        FieldScope field(m_ctx, "template");
        m_ctx.Fail("unknown template '" + node.Get("template").AsString(m_ctx) + "'");
    }
    GameObject& object = source ? m_setup.target.Clone(*source, parent, false)
                                : m_setup.target.CreateObject(kDefaultName, parent);
    if (node.Has("name")) {
        FieldScope field(m_ctx, "name");
        object.SetName(node.Get("name").AsString(m_ctx));
    }
    return object;
}

void SceneFileReader::ReadPlacement(const DataNode& node, GameObject& object) {
    Transform& t = object.transform();
    if (node.Has("position")) {
        FieldScope field(m_ctx, "position");
        const Vec3 position = ReadVec3(node.Get("position"), t.LocalPosition(), m_ctx);
        // The range is checked before the transform is touched, so a value out of bounds is never
        // set. Rotation and scale follow the same order.
        CheckValue(position, {-kMaxPosition, kMaxPosition}, m_ctx);
        t.SetLocalPosition(position);
    }
    if (node.Has("rotation")) {
        FieldScope field(m_ctx, "rotation");
        const float rotation = node.Get("rotation").AsFloat(m_ctx);
        CheckValue(rotation, {-kMaxRotation, kMaxRotation}, m_ctx);
        t.SetLocalRotation(rotation);
    }
    if (node.Has("scale")) {
        FieldScope field(m_ctx, "scale");
        const Vec3 scale = ReadVec3(node.Get("scale"), t.LocalScale(), m_ctx);
        CheckValue(scale, {-kMaxScale, kMaxScale}, m_ctx);
        t.SetLocalScale(scale);
    }
}

void SceneFileReader::ReadLayer(const DataNode& node, GameObject& object) {
    if (!node.Has("layer")) return;
    FieldScope field(m_ctx, "layer");
    const DataNode value = node.Get("layer");
    if (value.IsString()) {
        const std::string name = value.AsString(m_ctx);
        const int layer = m_setup.layers.Find(name);
        if (layer < 0) m_ctx.Fail("unknown layer '" + name + "'");
        object.SetLayer(layer);
        return;
    }
    // Tested before AsInt so that the message can mention both accepted forms, a name or a number.
    if (value.GetKind() != DataNode::Kind::Number)
        m_ctx.Fail(std::string("expected a layer name or number, found ") +
                   ToString(value.GetKind()));
    const int layer = value.AsInt(m_ctx);
    if (layer < 0 || layer >= LayerTable::kCount)
        m_ctx.Fail("layer " + std::to_string(layer) + " is outside 0..31");
    object.SetLayer(layer);
}

void SceneFileReader::ReadComponents(const DataNode& list, GameObject& object) {
    FieldScope scope(m_ctx, "components");
    RequireList(list, m_ctx);
    for (size_t i = 0; i < list.Size(); ++i) {
        FieldScope item(m_ctx, i);
        ReadComponent(list.At(i), object);
    }
}

void SceneFileReader::ReadComponent(const DataNode& node, GameObject& object) {
    RequireObject(node, m_ctx);
    // Declared outside the block because the fields are read after the "type" scope has closed;
    // otherwise their errors would appear to lie under "type".
    const TypeInfo* type = nullptr;
    {
        FieldScope field(m_ctx, "type");
        if (!node.Has("type")) m_ctx.Fail("missing");
        const std::string name = node.Get("type").AsString(m_ctx);
        type = TypeInfo::FindByName(name);
        if (!type) m_ctx.Fail("unknown component type '" + name + "'");
        if (!object.AddComponent(*type)) m_ctx.Fail("component type '" + name + "' is abstract");
    }
    // Relies on AddComponent putting the new component at the end of the list.
    Component& component = *object.Components().back();
    if (node.Has("id")) AddId(node.Get("id"), component);
    // The two keys passed along belong to this reader and are not fields of the component.
    type->Fields().ReadObject(component, node, m_ctx, {"type", "id"});
}

void SceneFileReader::AddId(const DataNode& node, Object& object) {
    FieldScope field(m_ctx, "id");
    const std::string id = RequireName(node, m_ctx);
    // emplace never overwrites, so the first owner keeps the id. An object and a component both
    // called "door" clash, just as two objects would.
    if (!m_ids.emplace(id, &object).second) m_ctx.Fail("duplicate id '" + id + "'");
}

Object* SceneFileReader::Find(const std::string& localId) const {
    const auto it = m_ids.find(localId);
    return it == m_ids.end() ? nullptr : it->second;
}

} // namespace sl
