#pragma once
// Loads a scene file into an inert staging scene, so that a load that fails leaves the running
// game as it was; the engine adopts the staged objects only when the whole file has loaded.

#include <string>

namespace sl {

class Project;
class Scene;
class TemplateStore;

struct SceneSource {
    std::string file;    // the scene file
    std::string rootDir; // template paths in it (and in its templates) are relative to this
};

/// Adds the objects of `source.file` to `staging`, which must be inert. Layer names come from
/// `project`, or are the default names when it is null. Any fault throws LoadError with one
/// line naming the file, the object path and the field; `staging` may then hold part of the
/// file and is to be thrown away.
void LoadScene(const SceneSource& source, const Project* project, TemplateStore& templates,
               Scene& staging);

} // namespace sl
