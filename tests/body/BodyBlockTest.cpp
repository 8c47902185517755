// The block as a node: neighbour slots, first sibling, sizes, and slots that read empty once
// their block has been destroyed.

#include "body/BodyBlock.h"
#include "body/BodyBlockManager.h"
#include "platform/scene/Scene.h"

#include <gtest/gtest.h>

using namespace sl;
using D = eBlockDirection;

namespace {

// The scene owns the blocks and Make returns references into it. `scene` must stay declared before
// `a`, whose initialiser uses it.
class BlockNode : public testing::Test {
protected:
    Scene scene;
    BodyBlock& Make(const char* name) { return scene.CreateObject(name).AddComponent<BodyBlock>(); }
    BodyBlock& a = Make("A");
};

} // namespace

TEST_F(BlockNode, FreshBlockHasNoNeighboursAndOutOfRangeSlotsReadAbsent) {
    EXPECT_EQ(a.GetSiblingCount(), 0);
    EXPECT_EQ(a.GetFirstSibling(), nullptr);
    // Left is also the answer when no slot is filled, so the direction alone does not prove a
    // neighbour; GetFirstSibling has to be checked for null.
    EXPECT_EQ(a.GetFirstSiblingDirection(), D::Left);
    EXPECT_EQ(a.GetNextSibling(), D::None);
    EXPECT_EQ(a.GetPrevSibling(), D::None);
    BodyBlock& b = Make("B");
    // One block in four slots counts as four, since filled slots are counted and not distinct
    // blocks.
    for (D d : {D::Up, D::Down, D::Left, D::Right})
        a.SetPrevSibling(d, &b);
    EXPECT_EQ(a.GetSiblingCount(), 4);
    EXPECT_EQ(a.GetSibling(D::None), nullptr);
    EXPECT_EQ(a.GetSibling(D::Count), nullptr);
}

TEST_F(BlockNode, FirstSiblingScansUpDownLeftRight) {
    BodyBlock& down = Make("Down");
    BodyBlock& right = Make("Right");
    // Right is set before Down, yet Down is found first: the scan order decides, not the order of
    // the calls.
    a.SetNextSibling(D::Right, &right);
    a.SetPrevSibling(D::Down, &down);
    EXPECT_EQ(a.GetFirstSiblingDirection(), D::Down);
    EXPECT_EQ(a.GetFirstSibling(), &down);
    EXPECT_EQ(a.GetParentBlock(), &down);
    EXPECT_EQ(a.GetNextSibling(), D::Right);
    EXPECT_EQ(a.GetPrevSibling(), D::Down);
}

TEST_F(BlockNode, ClearingDirectionsKeepsSlotsAndClearSiblingsEmptiesThem) {
    BodyBlock& up = Make("Up");
    a.SetNextSibling(D::Up, &up);
    // Only the direction is forgotten; the neighbour stays linked in its slot.
    a.ClearNextSibling();
    EXPECT_EQ(a.GetNextSibling(), D::None);
    EXPECT_EQ(a.GetSibling(D::Up), &up);
    a.SetPrevSibling(D::Left, &up);
    a.ClearPrevSibling();
    EXPECT_EQ(a.GetPrevSibling(), D::None);
    EXPECT_EQ(a.GetSiblingCount(), 2);
    // Sets the direction again, so that the check for None below shows ClearSiblings resetting it.
    a.SetNextSibling(D::Up, &up);
    a.ClearSiblings();
    EXPECT_EQ(a.GetSiblingCount(), 0);
    EXPECT_EQ(a.GetNextSibling(), D::None);
}

// The object goes at the end of the frame, but for the body a removed block is gone at once.
TEST_F(BlockNode, RemovedNeighbourReadsEmptyAtOnce) {
    BodyBlock& b = Make("B");
    BodyBlock& c = Make("C");
    a.SetNextSibling(D::Up, &b);
    b.SetPrevSibling(D::Down, &a);
    a.SetNextSibling(D::Left, &c);
    b.Remove();
    EXPECT_EQ(a.GetSiblingCount(), 1);
    EXPECT_EQ(a.GetSibling(D::Up), nullptr);
    EXPECT_EQ(a.GetFirstSibling(), &c);
    EXPECT_EQ(a.GetFirstSiblingDirection(), D::Left);
    // Destroys the object now instead of at a frame's end. The answers must be the same before and
    // after.
    scene.FlushDestroyed();
    EXPECT_EQ(a.GetSiblingCount(), 1);
    EXPECT_EQ(a.GetSibling(D::Up), nullptr);
}

TEST_F(BlockNode, SizeAlongADirection) {
    // Unequal sides reveal swapped axes: left and right read the width 2, up and down the height
    // 3, and None falls to the height as well.
    a.m_size = {2, 3};
    EXPECT_EQ(a.GetBlockSize(D::Left), 2);
    EXPECT_EQ(a.GetBlockSize(D::Right), 2);
    EXPECT_EQ(a.GetBlockSize(D::Up), 3);
    EXPECT_EQ(a.GetBlockSize(D::None), 3);
}

TEST(BlockDirections, TablesAgreeWithEachOther) {
    using M = BodyBlockManager;
    for (size_t i = 0; i < 4; ++i) {
        const Vec2 u = M::UNIT_DIRECTIONS[i];
        const auto opposite = static_cast<size_t>(DirIndex(M::DIRECTION_OPPOSITE[i]));
        EXPECT_EQ(M::UNIT_DIRECTIONS[opposite], -u);
        // Each rotation turns "up" (0, 1) onto the direction's unit vector.
        const Quat q = M::BLOCK_DIRECTION_ROTATIONS[i];
        // For a turn about z, c is the cosine and s the sine, and up (0, 1) becomes (-s, c). A
        // quarter turn with w = z = 0.707 gives c = 0 and s = 1, so (-1, 0).
        const float c = q.w * q.w - q.z * q.z, s = 2 * q.w * q.z;
        EXPECT_NEAR(-s, u.x, 1e-6f) << i;
        EXPECT_NEAR(c, u.y, 1e-6f) << i;
    }
    // These two values enclose the table indices 0 to 3, on which the loop above and the slot
    // range checks rely.
    EXPECT_EQ(static_cast<int>(D::None), -1);
    EXPECT_EQ(static_cast<int>(D::Count), 4);
}
