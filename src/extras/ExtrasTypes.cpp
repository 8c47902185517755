/*
 * Registers four component types and sets a hook that creates the level controls and the banner
 * when a run starts.
 */
#include "extras/ExtrasTypes.h"

#include "extras/LevelBanner.h"
#include "extras/LevelControls.h"
#include "extras/SystemMain.h"
#include "extras/TitleSettings.h"
#include "platform/app/Runner.h"
#include "platform/scene/TypeInfo.h"

namespace sl {

void RegisterExtrasTypes() {
    TypeInfo::Register(SystemMain::StaticType());
    TypeInfo::Register(LevelControls::StaticType());
    TypeInfo::Register(LevelBanner::StaticType());
    TypeInfo::Register(TitleSettings::StaticType());
    // The hook captures nothing and works on whichever engine it is given.
    SetRunStartHook([](Engine& engine) {
        LevelControls::Create(engine);
        LevelBanner::Create(engine);
    });
}

} // namespace sl
