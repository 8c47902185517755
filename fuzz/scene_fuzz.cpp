// The scene loader on arbitrary scene files, with every game component registered and the body
// fixture's templates reachable. A fault must be a LoadError; anything else is a finding.
#include "audio/AudioTypes.h"
#include "body/BodyTypes.h"
#include "core/CoreTypes.h"
#include "extras/GameTypes.h"
#include "platform/data/Project.h"
#include "platform/data/SceneLoader.h"
#include "platform/data/TemplateStore.h"
#include "platform/scene/Scene.h"
#include "player/PlayerTypes.h"

#include "FuzzFile.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    sl::RegisterGameTypes();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const sl::Project project = sl::Project::Load(SL_FIXTURES_DIR "/player/project");
    const std::string file = sl::fuzz::WriteInput("scene.json", data, size);
    sl::TemplateStore templates;
    sl::Scene staging(sl::Scene::Kind::Inert);
    try {
        sl::LoadScene({file, SL_FIXTURES_DIR "/body"}, &project, templates, staging);
    } catch (const sl::LoadError&) {
    }
    return 0;
}
