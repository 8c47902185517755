/*
 * Grows and shrinks the tree of blocks one block at a time, keeping the count, the selection, the
 * carried object and the looks in step. Expand checks the limit and the room, then GrowBlock links
 * a clone to the selected block. Contract takes a block off an end, while ShrinkFromRoot takes out
 * the root's neighbour and moves the character into its place. These changes finish in
 * AfterChange, which reads the links and m_currBlocks, so both must be up to date before it is
 * called.
 */
#include "body/BodyBlockManager.h"

#include "audio/SystemAudio.h"
#include "body/BodyTrace.h"
#include "body/Carryable.h"
#include "platform/base/Log.h"
#include "platform/physics/LayerMask.h"
#include "platform/scene/Placement.h"

#include <algorithm>
#include <string>

namespace sl {

// m_maxBlocks is the one field given a range; its lower end of 0 is accepted, and Start warns
// about it.
void BodyBlockManager::Describe(TypeBuilder<BodyBlockManager>& b) {
    using M = BodyBlockManager;
    b.Field("m_multilimb", &M::m_multilimb)
        .Field("m_maxBlocks", &M::m_maxBlocks, {0, kMostBlocks})
        .Field("m_blockTemplate", &M::m_blockTemplate)
        .Field("m_rootBlock", &M::m_rootBlock)
        .Field("m_spriteBody", &M::m_spriteBody)
        .Field("m_spriteBodySmallL", &M::m_spriteBodySmallL)
        .Field("m_spriteBodySmallR", &M::m_spriteBodySmallR)
        .Field("m_spriteBodySmallU", &M::m_spriteBodySmallU)
        .Field("m_spriteFeet", &M::m_spriteFeet)
        .Field("m_spriteHead", &M::m_spriteHead)
        .Field("m_spriteHeadSmall", &M::m_spriteHeadSmall)
        .Field("m_spriteNeck", &M::m_spriteNeck)
        .Field("m_spritePantsLR", &M::m_spritePantsLR)
        .Field("m_spritePantsU", &M::m_spritePantsU)
        .Field("m_soundExpand", &M::m_soundExpand)
        .Field("m_soundContract", &M::m_soundContract)
        .Field("m_soundOverstretch", &M::m_soundOverstretch)
        .Field("m_armRight", &M::m_armRight)
        .Field("m_armLeft", &M::m_armLeft)
        .Field("m_armRightShort", &M::m_armRightShort)
        .Field("m_armLeftShort", &M::m_armLeftShort)
        .Field("m_expandRepeatMinTime", &M::m_expandRepeatMinTime)
        .Field("m_expandRepeatMaxTime", &M::m_expandRepeatMaxTime)
        .Field("m_expandLerpTime", &M::m_expandLerpTime);
}

void BodyBlockManager::Start() {
    if (m_maxBlocks < 1)
        Log::Warning("BodyBlockManager on '" + gameObject().Name() +
                     "': m_maxBlocks is 0; the body keeps its root only");
    // Expand works from the selected block and refuses without one, so the root is selected before
    // any control is handled.
    SelectBlock(m_rootBlock.Get());
    UpdateSprites();
    if (Rigidbody2D* arm = m_armLeft.Get()) m_leftArmPos = arm->transform().Position();
    if (Rigidbody2D* arm = m_armRight.Get()) m_rightArmPos = arm->transform().Position();
}

void BodyBlockManager::SelectBlock(BodyBlock* block) {
    if (!block) return;
    // The old block is cleared before the new one is set, so selecting the same block again still
    // leaves it selected.
    if (BodyBlock* previous = m_selectedBlock.Get()) {
        previous->Deselect();
        previous->ShowSelectionMark(false);
    }
    m_selectedBlock = block;
    block->Select();
    ShowSelectionMark();
}

void BodyBlockManager::ShowSelectionMark() {
    // Only a branching body can grow from another block than its head.
    if (BodyBlock* selected = m_selectedBlock.Get())
        selected->ShowSelectionMark(m_multilimb && m_currBlocks > 1);
}

// True means the press was used up, by growing, by moving the selection or by turning back, even
// if Contract then refuses.
bool BodyBlockManager::Expand(eBlockDirection direction) {
    BodyBlock* selected = m_selectedBlock.Get();
    if (!selected || !m_blockTemplate || !IsRealDirection(direction)) return false;
    // In a body without branches the selected head has just its parent as neighbour, so pressing
    // back towards it retracts the head.
    if (BodyBlock* neighbour = selected->GetSibling(direction)) {
        if (m_multilimb)
            SelectBlock(neighbour);
        else
            Contract(selected);
        return true;
    }
    if (m_currBlocks >= m_maxBlocks) {
        // The flag keeps the cue from sounding again on each further attempt at the limit.
        if (!m_playedOverstretch) {
            Play(m_soundOverstretch);
            m_playedOverstretch = true;
        }
        return false;
    }
    // The step is one block long in the direction of growth: a block 2 wide and 1 high steps (-2,
    // 0) to the left and (0, 1) upwards.
    const Vec2 step = UNIT_DIRECTIONS[static_cast<size_t>(DirIndex(direction))] *
                      selected->GetBlockSize(direction);
    const Placement placement = Placement::Of(selected->transform());
    const Vec3 at = placement.Origin() + Vec3(step, 0);
    if (RoomTest(at.XY(), LayerMask::GetMask("Ground", "Player"))) return false;
    // Growing up from a carrying block takes the object along, so only then may it stand in
    // the way.
    if (direction != eBlockDirection::Up && CarriedObjectBlocks(at.XY())) return false;
    // The room tests need the world point, but the new block is placed as a child, so the point is
    // turned back into the selected block's space.
    GrowBlock(*selected, direction, placement.Inverse(at));
    return true;
}

BodyBlock& BodyBlockManager::GrowBlock(BodyBlock& from, eBlockDirection direction, Vec3 local) {
    GameObject& made = gameObject().GetScene().Clone(m_blockTemplate->gameObject());
    // Below `from`, unturned in the world, keeping the template's world scale.
    Transform& t = made.transform();
    // Both scales are read before the clone gets its new parent, as its world scale would then
    // include that of `from`. A template scale of 1 under a parent scale of 2 becomes a local 0.5;
    // a zero parent scale leaves the value undivided.
    const Vec3 scale = t.LossyScale();
    const Vec3 parentScale = from.transform().LossyScale();
    auto div = [](float x, float by) { return by != 0 ? x / by : x; };
    t.SetParent(&from.transform(), false);
    t.SetLocalScale(
        {div(scale.x, parentScale.x), div(scale.y, parentScale.y), div(scale.z, parentScale.z)});
    t.SetLocalRotation(-from.transform().Rotation());
    t.SetLocalPosition(local);
    BodyBlock& block = *made.GetComponent<BodyBlock>();
    // Both ends are linked before the selection and the looks are refreshed, since the appearance
    // walk follows these links.
    from.SetNextSibling(direction, &block);
    block.SetPrevSibling(DIRECTION_OPPOSITE[static_cast<size_t>(DirIndex(direction))], &from);
    SelectBlock(&block);
    Play(m_soundExpand);
    ++m_currBlocks;
    AfterChange("grow");
    return block;
}

bool BodyBlockManager::Contract(BodyBlock* block) {
    if (!block || block == m_rootBlock.Get()) return false;
    // Only an end block may go: blocks further out are children of its transform. One neighbour
    // left means that neighbour is the parent.
    if (block->GetSiblingCount() > 1) return false;
    BodyBlock* parent = block->GetFirstSibling();
    // The selection moves off the block while it is still present, so the next Expand has a block
    // to grow from.
    if (parent) SelectBlock(parent);
    block->Remove();
    // A branch point keeps its other branch on the chain, so the chain still ends in a head.
    if (parent) parent->FollowRemainingChild();
    Play(m_soundContract);
    --m_currBlocks;
    AfterChange("remove");
    return true;
}

// The neighbour is the first present one in slot order, and the root object itself survives.
void BodyBlockManager::ShrinkFromRoot() {
    BodyBlock* root = m_rootBlock.Get();
    BodyBlock* first = root ? root->GetFirstSibling() : nullptr;
    if (!first) return;
    const eBlockDirection d = root->GetFirstSiblingDirection();
    const Vec2 step = UNIT_DIRECTIONS[static_cast<size_t>(DirIndex(d))] * root->GetBlockSize(d);
    // The root's own object is put down first, leaving it free to take over the one on `first`.
    if (root->IsCarrying()) root->DropCarrying();
    if (first->IsCarrying()) {
        Carryable& carried = *first->GetCarryable();
        // `first` must let go beforehand, because StartCarrying gives up when a block in the
        // upward run already carries. If `first` is the top block above the root, the object lands
        // on it again and Remove hands it down to the root.
        first->DropCarrying();
        root->StartCarrying(carried);
    }
    MoveRootTowards(*root, *first, Vec3(step, 0));
    Play(m_soundContract);
    m_currBlocks = std::max(m_currBlocks - 1, 1);
    // This comes after the rest of the body has been moved from `first` to the root, as it hangs
    // below `first` until then.
    first->Remove();
    AfterChange("remove");
}

void BodyBlockManager::MoveRootTowards(BodyBlock& root, BodyBlock& first, Vec3 offset) {
    if (Transform* character = transform().Parent())
        character->SetPosition(character->Position() + offset);
    root.ClearSiblings();
    const eBlockDirection next = first.GetNextSibling();
    // One of the neighbours of `first` is the root, so fewer than two means nothing follows and
    // the root is left alone.
    BodyBlock* after = first.GetSiblingCount() >= 2 ? first.GetSibling(next) : nullptr;
    if (!after) {
        SelectBlock(&root);
        return;
    }
    root.SetNextSibling(next, after);
    after->SetPrevSibling(DIRECTION_OPPOSITE[static_cast<size_t>(DirIndex(next))], &root);
    // The rest of the body was carried along with the character and is put back: with an offset of
    // 1, a block at 2 went to 3 and returns to 2. Reparenting then keeps that world position.
    after->transform().SetPosition(after->transform().Position() - offset);
    after->transform().SetParent(&root.transform(), true);
}

void BodyBlockManager::AfterChange(const char* action) {
    UpdateSprites();
    // GrowBlock selects the new block before counting it, so on growth from one block to two the
    // mark can only appear here.
    ShowSelectionMark();
    TraceBodyChange(*this, action);
}

void BodyBlockManager::Play(const Ref<AudioCue>& cue) const {
    SystemAudio::Play(cue);
}

} // namespace sl
