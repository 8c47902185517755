// The carrying operations of a block and the hand-over of a carried object when the block is
// removed.

#include "body/BodyBlock.h"
#include "body/Carryable.h"

namespace sl {

bool BodyBlock::IsCarrying() const {
    // An object consumed this frame is already gone for the game, though not yet destroyed.
    const Carryable* c = m_carrying.Get();
    return c && !c->IsDestroyPending() && !c->gameObject().IsDestroyPending();
}

void BodyBlock::StartCarrying(Carryable& carryable) {
    BodyBlock* top = this;
    while (BodyBlock* up = top->GetSibling(eBlockDirection::Up)) {
        if (up->IsCarrying()) return;
        top = up;
    }
    carryable.OnPickup();
    top->m_carrying = &carryable;
    Transform& t = carryable.transform();
    t.SetParent(&top->transform(), false);
    // The object's sprite rests on the block's top edge, wherever the sprite's pivot lies.
    t.SetLocalPosition({0, top->m_size.y * 0.5f + carryable.GetHeightBelowOrigin(), 0});
}

void BodyBlock::DropCarrying() {
    Carryable* carried = m_carrying.Get();
    m_carrying.Reset();
    if (!carried) return;
    carried->transform().SetParent(nullptr, true);
    carried->OnDrop();
}

void BodyBlock::HandOverOnRemove() {
    if (!IsCarrying()) return;
    BodyBlock* below = GetSibling(eBlockDirection::Down);
    if (!below) {
        DropCarrying();
        return;
    }
    Carryable& carried = *m_carrying;
    m_carrying.Reset();
    below->ClearSlot(eBlockDirection::Up);
    below->StartCarrying(carried);
}

} // namespace sl
