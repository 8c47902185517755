/*
 * Passes the static type of each component class listed below to the type registry, one after
 * another and without conditions, then adds the player's writer for the trace's final state.
 */
#include "player/PlayerTypes.h"

#include "player/AnimImport.h"
#include "player/CharacterMovement.h"
#include "player/ControlHint.h"
#include "player/Ending.h"
#include "player/ExitSprite.h"
#include "player/FollowCamera.h"
#include "player/LevelScript.h"
#include "player/ParticleEffect.h"
#include "player/Player.h"
#include "player/PlayerTrace.h"
#include "player/RestoreAnchor.h"
#include "player/SinMotion.h"
#include "player/Splash.h"
#include "player/SystemGame.h"
#include "player/TextLineBreak.h"
#include "player/TextMeshDepthHack.h"
#include "player/Tile.h"
#include "player/TriggerTile.h"

namespace sl {

// A component left out of this list is not made known to the scene loader by this call.
void RegisterPlayerTypes() {
    TypeInfo::Register(Player::StaticType());
    TypeInfo::Register(CharacterMovement::StaticType());
    TypeInfo::Register(TriggerTile::StaticType());
    TypeInfo::Register(ExitSprite::StaticType());
    TypeInfo::Register(FollowCamera::StaticType());
    TypeInfo::Register(SystemGame::StaticType());
    TypeInfo::Register(SinMotion::StaticType());
    TypeInfo::Register(ParticleEffect::StaticType());
    TypeInfo::Register(RestoreAnchor::StaticType());
    TypeInfo::Register(TextMeshDepthHack::StaticType());
    TypeInfo::Register(Tile::StaticType());
    TypeInfo::Register(LevelScript::StaticType());
    TypeInfo::Register(AnimImport::StaticType());
    TypeInfo::Register(TextLineBreak::StaticType());
    TypeInfo::Register(Splash::StaticType());
    TypeInfo::Register(ControlHint::StaticType());
    TypeInfo::Register(Ending::StaticType());
    // May be reached again when the types are registered more than once: the writer's token is a
    // function-local static, so a repeated call adds no second writer.
    AddPlayerStateWriter();
}

} // namespace sl
