#include "platform/scene/PlatformTypes.h"

#include "platform/physics/Rigidbody3D.h"
#include "platform/scene/TypeInfo.h"

namespace sl {

void RegisterPlatformTypes() {
    TypeInfo::Register(Rigidbody3D::StaticType());
}

} // namespace sl
