/*
 * Takes a scene file from text to JSON to objects in an inert scene, then runs the checks that
 * need all of them present. Each stage throws on a fault, so the next one sees only complete
 * input.
 */
#include "platform/data/SceneLoader.h"

#include "platform/data/JsonDocument.h"
#include "platform/data/Project.h"
#include "platform/data/SceneFileReader.h"
#include "platform/data/StagedSceneCheck.h"
#include "platform/scene/Scene.h"

#include <stdexcept>

namespace sl {

void LoadScene(const SceneSource& source, const Project* project, TemplateStore& templates,
               Scene& staging) {
    // A live scene is the caller's mistake, not a fault in the file, hence a different exception
    // type.
    if (staging.IsLive()) throw std::invalid_argument("LoadScene: the staging scene must be inert");
    std::string text, why;
    if (!JsonDocument::ReadFile(source.file, text, &why)) throw LoadError(source.file + ": " + why);
    const JsonDocument doc = JsonDocument::Parse(text, source.file);
    const LayerTable& layers = project ? project->layers : LayerTable::Defaults();
    ReadSceneFile(doc.Root(), {source.file, source.rootDir, layers, templates, staging});
    CheckStagedScene(staging, source.file);
}

} // namespace sl
