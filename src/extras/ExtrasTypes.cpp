#include "extras/ExtrasTypes.h"

#include "extras/LevelControls.h"
#include "platform/app/Runner.h"
#include "platform/scene/TypeInfo.h"

namespace sl {

void RegisterExtrasTypes() {
    TypeInfo::Register(LevelControls::StaticType());
    SetRunStartHook([](Engine& engine) { LevelControls::Create(engine); });
}

} // namespace sl
