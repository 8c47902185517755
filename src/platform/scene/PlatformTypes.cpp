/*
 * Enters the 3D body, audio source and audio listener component types into the TypeInfo registry,
 * in that fixed order.
 */
#include "platform/scene/PlatformTypes.h"

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Rigidbody3D.h"
#include "platform/scene/TypeInfo.h"

namespace sl {

void RegisterPlatformTypes() {
    TypeInfo::Register(Rigidbody3D::StaticType());
    TypeInfo::Register(AudioSource::StaticType());
    TypeInfo::Register(AudioListener::StaticType());
}

} // namespace sl
