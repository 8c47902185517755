// The project file and the input bindings it carries. A fault must be a LoadError.
#include "platform/data/Project.h"
#include "platform/input/Bindings.h"

#include "FuzzFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    sl::fuzz::WriteInput("project.json", data, size);
    try {
        const sl::Project project = sl::Project::Load(sl::fuzz::TempDir());
        for (const auto& entry : project.scenes)
            (void)project.ScenePath(entry);
        (void)project.FindScene(project.firstScene);
        if (!project.bindingsJson.empty())
            (void)sl::Bindings::Parse(project.bindingsJson, "project.json");
    } catch (const sl::LoadError&) {
    }
    return 0;
}
