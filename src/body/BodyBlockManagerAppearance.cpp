// The body's appearance, recomputed from the chain after every change: block sprites and
// their turns, corner pieces, and the arms on the block before the head.

#include "body/BodyBlockManager.h"
#include "platform/physics/HingeJoint2D.h"
#include "platform/render/SpriteRenderer.h"

namespace sl {

namespace {

constexpr eBlockDirection kNone = eBlockDirection::None;

// Expects a unit quaternion that turns about z alone; c and s are the cosine and sine of the full
// angle, by the double-angle formulas. For a turn of 90, w and z are both about 0.707, so c is 0,
// s is 1 and (15.5, 9.5) becomes (-9.5, 15.5).
Vec3 RotateAboutZ(Quat q, Vec3 v) {
    const float c = q.w * q.w - q.z * q.z;
    const float s = 2.0f * q.w * q.z;
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

// Goes down the whole subtree, so all sprites of an arm share one order.
void SetSortingOrder(Transform& t, int order) {
    for (SpriteRenderer* r : t.gameObject().GetComponents<SpriteRenderer>())
        r->SetSortingOrder(order);
    for (Transform* child : t.Children())
        SetSortingOrder(*child, order);
}

void SetShown(const Ref<Rigidbody2D>& arm, bool shown) {
    if (Rigidbody2D* body = arm.Get()) body->gameObject().SetActive(shown);
}

} // namespace

// The count picks the layout and the links fill it in, so a change must update both before calling
// this.
void BodyBlockManager::UpdateSprites() {
    BodyBlock* root = m_rootBlock.Get();
    if (!root) return;
    if (m_currBlocks == 1)
        AppearanceOne(*root);
    else if (m_currBlocks == 2)
        AppearanceTwo(*root);
    else
        AppearanceChain(*root);
    if (m_currBlocks > 1) AppearanceBranches(*root);
}

void BodyBlockManager::AppearanceOne(BodyBlock& root) {
    // The lone root shows a still head: it is not passed as a face, which also stops its animator.
    root.SetSprite(m_spriteHeadSmall, kNone, false, 0);
    root.SetCorners(kNone, kNone);
    ShowArms(false);
}

void BodyBlockManager::AppearanceTwo(BodyBlock& root) {
    const eBlockDirection d = root.GetNextSibling();
    // The sideways sprites are separate pictures and stay unturned; Down reuses the upward one
    // turned by 180.
    switch (d) {
    case eBlockDirection::Down:
        root.SetSprite(m_spriteBodySmallU, d, false, 0);
        break;
    case eBlockDirection::Left:
        root.SetSprite(m_spriteBodySmallL, kNone, false, 0);
        break;
    case eBlockDirection::Right:
        root.SetSprite(m_spriteBodySmallR, kNone, false, 0);
        break;
    default:
        root.SetSprite(m_spriteBodySmallU, kNone, false, 0);
        break;
    }
    // Without a next direction (a body whose counts disagree with its links) the arms hang
    // upwards rather than index the direction tables with None.
    PlaceArms(root, IsRealDirection(d) ? d : eBlockDirection::Up);
    // With no next direction GetSibling returns null, and only the root is dressed.
    if (BodyBlock* head = root.GetSibling(d)) {
        head->SetSprite(m_spriteHead, d, true, m_faceIdleTimer);
        head->SetCorners(kNone, kNone);
    }
}

// Follows m_next from the root, with `entry` holding the direction taken into the current block. A
// plain chain of four becomes pants, body, neck and head.
void BodyBlockManager::AppearanceChain(BodyBlock& root) {
    eBlockDirection entry = kNone;
    for (BodyBlock* b = &root; b;) {
        const eBlockDirection n = b->GetNextSibling();
        BodyBlock* next = b->GetSibling(n);
        if (!next) {
            b->SetSprite(m_spriteHead, entry, true, m_faceIdleTimer);
            b->SetCorners(kNone, kNone);
        } else if (b == &root) {
            // Upward pants show no corner pieces; sideways ones join towards the next block.
            const bool up = n == eBlockDirection::Up;
            b->SetSprite(up ? m_spritePantsU : m_spritePantsLR, kNone, false, 0);
            b->SetCorners(kNone, up ? kNone : n);
        } else if (next->GetNextSibling() == kNone) {
            // The block after this one ends the chain, so this is the neck: it turns towards the
            // head, carries the arms and joins only on the side it was entered from.
            b->SetSprite(m_spriteNeck, n, false, 0);
            b->SetCorners(entry, kNone);
            PlaceArms(*b, n);
        } else {
            b->SetSprite(m_spriteBody, kNone, false, 0);
            b->SetCorners(entry, n);
        }
        entry = n;
        b = next;
    }
}

void BodyBlockManager::AppearanceBranches(BodyBlock& root) {
    m_branchWalk.clear();
    // Leaving out the way back to the parent keeps the walk going outwards, so it ends.
    auto pushChildren = [this](BodyBlock& b, eBlockDirection skip) {
        for (int i = 0; i < DirIndex(eBlockDirection::Count); ++i) {
            const auto dir = static_cast<eBlockDirection>(i);
            if (dir == b.GetPrevSibling() || dir == skip) continue;
            if (BodyBlock* child = b.GetSibling(dir)) m_branchWalk.emplace_back(child, dir);
        }
    };
    // Collects the children that the chain does not pass through; the loop below then follows each
    // side branch to its ends.
    for (BodyBlock* b = &root; b; b = b->GetSibling(b->GetNextSibling()))
        pushChildren(*b, b->GetNextSibling());
    while (!m_branchWalk.empty()) {
        // The pair is copied out, because pop_back destroys the entry and pushChildren may move
        // the vector's storage.
        auto [b, entry] = m_branchWalk.back();
        m_branchWalk.pop_back();
        const eBlockDirection n = b->GetNextSibling();
        // A former head on a side branch also loses its face here, as a sprite that is not a face
        // switches the animator off.
        b->SetSprite(m_spriteBody, kNone, false, 0);
        b->SetCorners(entry, b->GetSibling(n) ? n : kNone);
        pushChildren(*b, eBlockDirection::None);
    }
}

void BodyBlockManager::ShowArms(bool longArms) {
    SetShown(m_armRightShort, !longArms);
    SetShown(m_armLeftShort, !longArms);
    SetShown(m_armRight, longArms);
    SetShown(m_armLeft, longArms);
}

void BodyBlockManager::PlaceArms(const BodyBlock& at, eBlockDirection d) {
    ShowArms(true);
    // `d` indexes the turn and order tables, so it must be a real direction; AppearanceTwo
    // replaces None for this reason.
    const auto i = static_cast<size_t>(DirIndex(d));
    const Quat turn = BLOCK_DIRECTION_ROTATIONS[i];
    const Vec3 base = at.transform().Position();
    const Transform* character = transform().Parent();
    // Without a parent the origin is zero and the hinge anchor equals the world position.
    const Vec3 origin = character ? character->Position() : Vec3{};
    auto place = [&](const Ref<Rigidbody2D>& arm, Vec3 offset, int order) {
        Rigidbody2D* body = arm.Get();
        if (!body) return;
        // The offsets are written for an upward body and turned to suit `d`. Upwards from (100,
        // 50) the right arm goes to (115.5, 59.5); with the character at (100, 40) its anchor is
        // (15.5, 19.5).
        const Vec3 target = base + RotateAboutZ(turn, offset);
        body->transform().SetPosition(target);
        if (auto* hinge = body->GetComponent<HingeJoint2D>())
            hinge->SetConnectedAnchor((target - origin).XY());
        SetSortingOrder(body->transform(), order);
    };
    // The right arm gets the front order only towards Left and the left arm only towards Right;
    // otherwise both get -2.
    place(m_armRight, ARM_R_OFFSET, ARM_R_SORTORDER[i]);
    place(m_armLeft, ARM_L_OFFSET, ARM_L_SORTORDER[i]);
}

} // namespace sl
