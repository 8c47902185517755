/*
 * Each block keeps its neighbours in four slots indexed by direction, parent and children alike,
 * while m_prev and m_next say which slot leads back and which leads on. The lookups read the slots
 * through Present, so a block awaiting destruction drops out of counts and walks before its slot
 * is emptied. Linking is one-sided: a caller joins two blocks by calling SetNextSibling on one and
 * SetPrevSibling on the other.
 */
#include "body/BodyBlock.h"

#include "platform/scene/Scene.h"

namespace sl {

void BodyBlock::Describe(TypeBuilder<BodyBlock>& b) {
    b.Field("m_size", &BodyBlock::m_size)
        .Field("m_cornerTopLeft", &BodyBlock::m_cornerTopLeft)
        .Field("m_cornerTopRight", &BodyBlock::m_cornerTopRight)
        .Field("m_cornerBottomLeft", &BodyBlock::m_cornerBottomLeft)
        .Field("m_cornerBottomRight", &BodyBlock::m_cornerBottomRight)
        .Field("m_defaultSprite", &BodyBlock::m_defaultSprite)
        .Field("m_leafSprite", &BodyBlock::m_leafSprite)
        .Field("m_animator", &BodyBlock::m_animator)
        .Field("m_selectionMark", &BodyBlock::m_selectionMark);
}

void BodyBlock::Start() {
    GetSpriteRenderer();
}

namespace {

// A removed block is gone for the body at once, though its object lives to the end of the
// frame: a retraction and a contraction in one frame must not both see it.
BodyBlock* Present(const Ref<BodyBlock>& slot) {
    BodyBlock* b = slot.Get();
    return b && !b->IsDestroyPending() && !b->gameObject().IsDestroyPending() ? b : nullptr;
}

} // namespace

BodyBlock* BodyBlock::GetSibling(eBlockDirection direction) const {
    if (!IsRealDirection(direction)) return nullptr;
    return Present(m_siblings[static_cast<size_t>(DirIndex(direction))]);
}

// The parent counts too, so a childless block below the root gives 1 and a branch point gives 3 or
// more with two children.
int BodyBlock::GetSiblingCount() const {
    int count = 0;
    for (const Ref<BodyBlock>& s : m_siblings)
        if (Present(s)) ++count;
    return count;
}

BodyBlock* BodyBlock::GetFirstSibling() const {
    for (const Ref<BodyBlock>& s : m_siblings)
        if (BodyBlock* b = Present(s)) return b;
    return nullptr;
}

eBlockDirection BodyBlock::GetFirstSiblingDirection() const {
    for (size_t i = 0; i < m_siblings.size(); ++i)
        if (Present(m_siblings[i])) return static_cast<eBlockDirection>(i);
    return eBlockDirection::Left;
}

void BodyBlock::SetNextSibling(eBlockDirection dir, BodyBlock* block) {
    m_siblings[static_cast<size_t>(DirIndex(dir))] = block;
    // An older child keeps its slot but leaves the chain, which follows m_next alone.
    m_next = dir;
    // A carried object always sits on the top of an upward run: it climbs onto the new block.
    if (dir == eBlockDirection::Up && IsCarrying() && block) {
        Carryable& carried = *m_carrying;
        block->StartCarrying(carried);
        m_carrying.Reset();
    }
}

void BodyBlock::SetPrevSibling(eBlockDirection dir, BodyBlock* block) {
    m_siblings[static_cast<size_t>(DirIndex(dir))] = block;
    m_prev = dir;
}

// The neighbours' own slots still name this block afterwards; the caller relinks or removes them.
void BodyBlock::ClearSiblings() {
    for (Ref<BodyBlock>& s : m_siblings)
        s.Reset();
    m_prev = eBlockDirection::None;
    m_next = eBlockDirection::None;
}

void BodyBlock::FollowRemainingChild() {
    m_next = eBlockDirection::None;
    for (size_t i = 0; i < m_siblings.size(); ++i) {
        const auto dir = static_cast<eBlockDirection>(i);
        // The parent's slot is skipped, or the chain would turn back on itself. With m_prev Down
        // and children Up and Left, removing Up makes m_next Left.
        if (dir != m_prev && Present(m_siblings[i])) {
            m_next = dir;
            return;
        }
    }
}

void BodyBlock::ClearSlot(eBlockDirection dir) {
    if (IsRealDirection(dir)) m_siblings[static_cast<size_t>(DirIndex(dir))].Reset();
}

void BodyBlock::Remove() {
    // The carried object is parented to this block, so it has to move away before the block's
    // object is destroyed.
    HandOverOnRemove();
    gameObject().GetScene().Destroy(gameObject());
}

} // namespace sl
