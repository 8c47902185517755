/*
 * Loads template files on demand into one scene and remembers each root object by its normalized
 * path. Reading a file can call Get again for the templates it names, so loads nest, and m_loading
 * holds the chain of files still being read. A failed load removes the objects it made but keeps
 * nested templates that were completed.
 */
#include "platform/data/TemplateStore.h"

#include "platform/data/ContainedPath.h"
#include "platform/data/JsonDocument.h"
#include "platform/data/SceneFileReader.h"

#include <algorithm>
#include <filesystem>
#include <set>

namespace sl {

namespace fs = std::filesystem;

GameObject& TemplateStore::Get(const std::string& rootDir, const std::string& path,
                               const LayerTable& layers, const LoadContext& at) {
    // Normalizing lets different spellings share an entry: "levels" with "a/../b.json" becomes
    // "levels/b.json".
    const std::string key = (fs::path(rootDir) / path).lexically_normal().generic_string();
    if (const auto it = m_roots.find(key); it != m_roots.end() && it->second) return *it->second;
    const std::string shown = fs::path(path).lexically_normal().generic_string();
    // A file enters m_roots only once it is fully read, so one that leads back to itself is found
    // here. If a.json names b.json and that names a.json, the chain reads "a.json -> b.json ->
    // a.json".
    if (std::any_of(m_loading.begin(), m_loading.end(),
                    [&](const Loading& l) { return l.key == key; }))
        at.Fail("template cycle: " + Chain(shown));
    if (!StaysInside(rootDir, key))
        at.Fail("template path '" + shown +
                "' leads outside the scene folder through a symbolic link");
    std::string text, why;
    if (!JsonDocument::ReadFile(key, text, &why))
        at.Fail(why == "cannot read file" ? "cannot read template file '" + shown + "'"
                                          : "template file '" + shown + "': " + why);

    m_loading.push_back({key, shown});
    // Marks where this load's objects begin, for the cleanup after a failure.
    const size_t firstObject = m_scene.Objects().size();
    try {
        GameObject& root = Read(key, rootDir, text, layers);
        m_loading.pop_back();
        return root;
    } catch (...) {
        m_loading.pop_back();
        DropRootsFrom(firstObject);
        throw;
    }
}

GameObject& TemplateStore::Read(const std::string& key, const std::string& rootDir,
                                const std::string& text, const LayerTable& layers) {
    const JsonDocument doc = JsonDocument::Parse(text, key);
    GameObject& root = ReadTemplateFile(doc.Root(), {key, rootDir, layers, *this, m_scene});
    m_roots[key] = Ref<GameObject>(root);
    return root;
}

// Removes what a failed read made, but keeps the templates it read successfully on the way.
void TemplateStore::DropRootsFrom(size_t firstObject) {
    std::set<const GameObject*> kept;
    for (const auto& [key, root] : m_roots)
        kept.insert(root.Get());
    // Collected first, because destroying objects during the walk could change the list being
    // walked. Only parentless objects are gathered; the rest belong to their trees.
    std::vector<Ref<GameObject>> doomed;
    const auto& objects = m_scene.Objects();
    for (size_t i = firstObject; i < objects.size(); ++i)
        if (!objects[i]->Parent() && !kept.count(objects[i].get()))
            doomed.emplace_back(objects[i].get());
    for (const Ref<GameObject>& o : doomed)
        if (o) m_scene.Destroy(*o);
    m_scene.FlushDestroyed();
}

std::string TemplateStore::Chain(const std::string& last) const {
    std::string out;
    for (const Loading& l : m_loading)
        out += l.shown + " -> ";
    return out + last;
}

void TemplateStore::Clear() {
    m_roots.clear();
    m_scene.Clear();
}

} // namespace sl
