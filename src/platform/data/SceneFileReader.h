#pragma once
// Reads the objects of one scene or template file into a scene: object trees with their
// placement, layer and components, placed copies of templates, and local ids. References
// are resolved once every object of the file exists.

#include "platform/scene/DataNode.h"

#include <string>
#include <unordered_map>

namespace sl {

class GameObject;
class LayerTable;
class Scene;
class TemplateStore;

struct FileSetup {
    std::string label;   // names the file in error lines
    std::string rootDir; // template paths are relative to it
    const LayerTable& layers;
    TemplateStore& templates;
    Scene& target;
};

/// A scene file ({"templates", "objects"}) into `setup.target`.
void ReadSceneFile(const DataNode& root, const FileSetup& setup);
/// A template file ({"templates", "object"}) into `setup.target`; returns the object.
GameObject& ReadTemplateFile(const DataNode& root, const FileSetup& setup);

class SceneFileReader final : public ReferenceResolver {
public:
    /// How deep objects may nest in one file (an object at the root is at depth 1).
    static constexpr int kMaxDepth = 64;

    explicit SceneFileReader(const FileSetup& setup) : m_setup(setup), m_ctx(setup.label) {}

    LoadContext& Context() { return m_ctx; }
    /// A file's root: an object of "templates" (read now) and `body`, which it must have.
    void ReadRoot(const DataNode& root, const char* body);
    /// The "templates" member: local id -> template file.
    void ReadTemplates(const DataNode& map);
    /// A list of object trees under `parent` (nullptr: at the root); `field` names the list.
    void ReadObjects(const DataNode& list, GameObject* parent, const char* field);
    GameObject& ReadObject(const DataNode& node, GameObject* parent);
    void ResolveReferences() { m_ctx.ResolveAll(*this); }

    Object* Find(const std::string& localId) const override;

private:
    const GameObject* FindTemplate(const DataNode& node) const;
    GameObject& MakeObject(const DataNode& node, GameObject* parent, const GameObject* source);
    void ReadPlacement(const DataNode& node, GameObject& object);
    void ReadLayer(const DataNode& node, GameObject& object);
    void ReadComponents(const DataNode& list, GameObject& object);
    void ReadComponent(const DataNode& node, GameObject& object);
    void AddId(const DataNode& node, Object& object);

    FileSetup m_setup;
    LoadContext m_ctx;
    std::unordered_map<std::string, Object*> m_ids; // objects, components and templates
    std::unordered_map<std::string, const GameObject*> m_templates;
    int m_depth = 0; // of the object being read
};

} // namespace sl
