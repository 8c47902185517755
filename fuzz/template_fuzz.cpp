// A template file on arbitrary text, placed twice by a scene of the game's project, with the
// game's own templates beside it for it to use (and itself, for a cycle). A fault must be a
// LoadError; a template that fails must leave the store as it was.
#include "extras/GameTypes.h"
#include "platform/data/Project.h"
#include "platform/data/SceneLoader.h"
#include "platform/data/TemplateStore.h"
#include "platform/scene/DataNode.h"
#include "platform/scene/Scene.h"

#include "FuzzFile.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

constexpr const char* kScene = R"({
  "templates": { "T": "templates/fuzz.json" },
  "objects": [ { "template": "T" }, { "template": "T", "name": "Second", "position": [3, 1] } ]
})";

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    sl::RegisterGameTypes();
    const std::string dir = sl::fuzz::TempDir();
    std::filesystem::copy(SL_FUZZ_DIR "/../scenes/templates", dir + "/templates",
                          std::filesystem::copy_options::recursive);
    std::ofstream(dir + "/scene.json") << kScene;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const sl::Project project = sl::Project::Load(SL_FUZZ_DIR "/..");
    const std::string dir = sl::fuzz::TempDir();
    sl::fuzz::WriteInput("templates/fuzz.json", data, size);
    sl::TemplateStore templates;
    sl::Scene staging(sl::Scene::Kind::Inert);
    try {
        sl::LoadScene({dir + "/scene.json", dir}, &project, templates, staging);
    } catch (const sl::LoadError&) {
        if (templates.Count() != 0) std::abort();
    }
    return 0;
}
