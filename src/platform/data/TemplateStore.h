#pragma once
// Templates (object trees that scenes place copies of), each read once from its file and kept
// in an inert scene for as long as the engine lives, keyed by normalised path.

#include "platform/scene/Scene.h"

#include <map>
#include <string>
#include <vector>

namespace sl {

class LayerTable;

class TemplateStore {
public:
    TemplateStore() = default;
    TemplateStore(const TemplateStore&) = delete;
    TemplateStore& operator=(const TemplateStore&) = delete;

    /// The root object of the template file `path` (relative to `rootDir`), read on first
    /// use. `at` is the place that names the template: a missing file or a cycle of templates
    /// fails there; a fault inside the file fails naming that file. A template that fails
    /// leaves nothing behind.
    GameObject& Get(const std::string& rootDir, const std::string& path, const LayerTable& layers,
                    const LoadContext& at);

    size_t Count() const { return m_roots.size(); }
    const Scene& Objects() const { return m_scene; }
    /// Forgets every template; references into them read as absent from then on.
    void Clear();

private:
    struct Loading {
        std::string key;
        std::string shown;
    };
    GameObject& Read(const std::string& key, const std::string& rootDir, const std::string& text,
                     const LayerTable& layers);
    void DropRootsFrom(size_t firstObject);
    std::string Chain(const std::string& last) const;

    Scene m_scene{Scene::Kind::Inert};
    std::map<std::string, Ref<GameObject>> m_roots;
    std::vector<Loading> m_loading; // the files being read, outermost first
};

} // namespace sl
