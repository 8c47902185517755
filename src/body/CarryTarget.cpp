/*
 * Takes a matching object from a carrying block that touches the slot, destroys it and switches
 * the visuals to filled. Once filled, the slot ignores further contact.
 */
#include "body/CarryTarget.h"

#include "audio/SystemAudio.h"
#include "body/BodyBlock.h"
#include "body/Carryable.h"

namespace sl {

void CarryTarget::Describe(TypeBuilder<CarryTarget>& b) {
    b.Field("m_typeId", &CarryTarget::m_typeId)
        .Field("m_filledVisual", &CarryTarget::m_filledVisual)
        .Field("m_emptyVisual", &CarryTarget::m_emptyVisual);
}

void CarryTarget::Awake() {
    SetFilled(false);
}

bool CarryTarget::IsFilled() const {
    return InTilePalette() || m_filled;
}

// Such a target reports filled and so never consumes anything, yet Awake still gives it the empty
// visual, since SetFilled changes only the stored flag and the visuals.
bool CarryTarget::InTilePalette() const {
    const GameObject* parent = gameObject().Parent();
    return parent && !parent->IsDestroyPending() && parent->Name() == TILE_PALETTE_NAME;
}

void CarryTarget::SetFilled(bool filled) {
    m_filled = filled;
    if (GameObject* empty = m_emptyVisual.Get()) empty->SetActive(!filled);
    if (GameObject* full = m_filledVisual.Get()) full->SetActive(filled);
}

void CarryTarget::OnTriggerStay(Collider2D& other) {
    if (IsFilled()) return;
    const BodyBlock* block = other.gameObject().GetComponent<BodyBlock>();
    if (!block || !block->IsCarrying()) return;
    Carryable& carried = *block->GetCarryable();
    if (carried.GetTypeId() != m_typeId) return;
    // The sound is read from the carried object, so this must come before its destruction.
    SystemAudio::Play(carried.GetDropSound());
    gameObject().GetScene().Destroy(carried.gameObject());
    SetFilled(true);
}

} // namespace sl
