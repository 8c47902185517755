/*
 * Registers the platform's types and then the core components, so one call makes both groups known
 * to the type registry.
 */
#include "core/CoreTypes.h"

#include "core/Constants.h"
#include "core/EscapeQuit.h"
#include "core/MenuVeil.h"
#include "core/SystemTime.h"
#include "platform/app/PlatformTypes.h"

namespace sl {

void RegisterCoreTypes() {
    RegisterPlatformTypes();
    TypeInfo::Register(SystemTime::StaticType());
    TypeInfo::Register(Constants::StaticType());
    TypeInfo::Register(EscapeQuit::StaticType());
    TypeInfo::Register(UnderVeil::StaticType());
}

} // namespace sl
