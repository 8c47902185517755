/*
 * Lists by hand the engine's components for drawing, animation and sound, plus the 3D rigid body,
 * and registers the static type of each with TypeInfo; the remaining physics types come from
 * RegisterPhysicsTypes.
 */
#include "platform/app/PlatformTypes.h"

#include "platform/anim/Animator.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/Rigidbody3D.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/ParticleSystemRenderer.h"
#include "platform/render/RowLayout.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextLabel.h"
#include "platform/scene/TypeInfo.h"

namespace sl {

// Has to run before a scene that names one of these classes is loaded. A new engine component
// needs its own line here or in RegisterPhysicsTypes.
void RegisterPlatformTypes() {
    TypeInfo::Register(Rigidbody3D::StaticType());
    TypeInfo::Register(SpriteRenderer::StaticType());
    TypeInfo::Register(MeshRenderer::StaticType());
    TypeInfo::Register(TextLabel::StaticType());
    TypeInfo::Register(Camera::StaticType());
    TypeInfo::Register(ParticleSystem::StaticType());
    TypeInfo::Register(ParticleSystemRenderer::StaticType());
    TypeInfo::Register(Animator::StaticType());
    TypeInfo::Register(RowLayout::StaticType());
    TypeInfo::Register(AudioSource::StaticType());
    TypeInfo::Register(AudioListener::StaticType());
    RegisterPhysicsTypes();
}

} // namespace sl
