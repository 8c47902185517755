/*
 * Registers the body's components with the type registry and then hooks up the trace writer, which
 * looks for some of these types in the active scene.
 */
#include "body/BodyTypes.h"

#include "body/BodyBlockManager.h"
#include "body/BodyTrace.h"
#include "body/CarryTarget.h"
#include "body/Carryable.h"
#include "body/HUD.h"

namespace sl {

void RegisterBodyTypes() {
    TypeInfo::Register(BodyBlock::StaticType());
    TypeInfo::Register(BodyBlockManager::StaticType());
    TypeInfo::Register(Carryable::StaticType());
    TypeInfo::Register(CarryTarget::StaticType());
    TypeInfo::Register(HUD::StaticType());
    AddBodyStateWriter();
}

} // namespace sl
