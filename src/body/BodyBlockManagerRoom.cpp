// Room tests of the body: whether a cell is free for a new block, and whether the body has
// room to stand up.

#include "body/BodyBlockManager.h"
#include "body/Carryable.h"
#include "core/ExtentionMethods.h"
#include "platform/physics/LayerMask.h"
#include "platform/scene/Placement.h"

namespace sl {

Vec2 BodyBlockManager::RoomSize() const {
    const BodyBlock* sizing = m_blockTemplate ? m_blockTemplate.Get() : m_rootBlock.Get();
    return sizing ? sizing->GetBlockSize() : Vec2{1, 1};
}

Hit2D BodyBlockManager::RoomTest(Vec2 point, int mask) const {
    // 0.9 of a block keeps clear of colliders that merely touch the cell's edges.
    return Physics2D::BoxCast(point, RoomSize() * 0.9f, 0, {1, 1}, 0, mask);
}

bool BodyBlockManager::CarriedObjectBlocks(Vec2 point) const {
    const Hit2D hit = RoomTest(point, LayerMask::GetMask("Carryable"));
    if (!hit) return false;
    const Carryable* c = ExtentionMethods::GetComponentInParents<Carryable>(*hit.gameObject);
    return c && c->IsCarrying();
}

bool BodyBlockManager::GetHasStandingRoom() const {
    const int ground = LayerMask::GetMask("Ground");
    const float height = RoomSize().y;
    const BodyBlock* b = m_rootBlock.Get();
    if (!b) return true;
    Placement placement = Placement::Of(b->transform());
    while (true) {
        if (RoomTest(placement.Origin().XY() + Vec2{0, height}, ground)) return false;
        const BodyBlock* next = b->GetSibling(b->GetNextSibling());
        if (!next) return true;
        // The next block of the chain is normally a child of this one.
        placement = next->transform().Parent() == &b->transform()
                        ? placement.Then(next->transform())
                        : Placement::Of(next->transform());
        b = next;
    }
}

} // namespace sl
