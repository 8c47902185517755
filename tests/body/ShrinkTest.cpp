// Shrinking: retracting through "Contract" from the root (the character steps towards the
// head), the hand-over of carried objects, the contract repeat, and the standing-room test.

#include "body/BodyFixture.h"
#include "body/Carryable.h"
#include "support/Near.h"

using namespace sl;
using sl::test::ExpectNearXY;
using sl::test::kBlock;
using D = eBlockDirection;

namespace {

// Grows small bodies by button presses and then shrinks them, checking which blocks survive, where
// they and the character stand, and what happens to carried objects. In the single-limb body,
// "Contract" takes out the block next to the root and moves the root into its place, so the far
// end stays where it is. Retracting with an expand button towards the parent removes the head
// instead and leaves the root in place. The multi-limb body contracts by removing its selected
// leaf.
class Shrink : public sl::test::BodyScene {
protected:
    // The extra frame after the release ends the press, so that the next one counts as new and
    // acts in its first frame.
    void Press(const char* button, int frames = 1) {
        Down(button);
        Frames(frames);
        Up(button);
        Frames(1);
    }
    // Each press lasts one frame, too short for a repeat, so it gives at most one block.
    void Grow(std::initializer_list<const char*> buttons) {
        for (const char* b : buttons)
            Press(b);
    }
    Vec3 PlayerAt() const { return player->transform().Position(); }
};

} // namespace

TEST_F(Shrink, FromTheRootOfAVerticalBodyMovesTheCharacterUpByOneBlock) {
    Grow({"ExpandUp", "ExpandUp"});
    const std::vector<BodyBlock*> before = Chain();
    ASSERT_EQ(before.size(), 3u);
    BodyBlock* head = before[2];
    const Vec3 headAt = head->transform().Position();
    const Vec3 playerAt = PlayerAt();
    Press("Contract");
    EXPECT_EQ(body->GetCurrentBlocks(), 2);
    // The same head object survives and the middle block is the one removed, so the links and the
    // parent must be joined again across the gap.
    EXPECT_EQ(Chain(), (std::vector<BodyBlock*>{root, head}));
    EXPECT_EQ(root->GetNextSibling(), D::Up);
    EXPECT_EQ(head->GetSibling(D::Down), root);
    EXPECT_EQ(head->transform().Parent(), &root->transform());
    EXPECT_EQ(body->GetSelectedBlock(), head);
    Frames(5);
    ExpectNearXY(head->transform().Position(), headAt, 0.05f);
    ExpectNearXY(PlayerAt(), playerAt + Vec3{0, kBlock, 0}, 0.05f);
    // The root block now stands where the middle block was, one block below the unmoved head.
    ExpectNearXY(root->transform().Position(), headAt - Vec3{0, kBlock, 0}, 0.05f);
    EXPECT_EQ(Plays("Contract"), 1);
}

TEST_F(Shrink, TwoBlocksLeaveOneWhereTheHeadWasAndAOneBlockBodyStays) {
    Grow({"ExpandRight"});
    const Vec3 headAt = Chain()[1]->transform().Position();
    Press("Contract");
    EXPECT_EQ(body->GetCurrentBlocks(), 1);
    EXPECT_EQ(body->GetSelectedBlock(), root);
    ExpectNearXY(root->transform().Position(), headAt, 0.05f);
    Frames(2);
    EXPECT_EQ(root->GetSiblingCount(), 0);

    const Vec3 playerAt = PlayerAt();
    const int notified = Notifications("ShowCtrl");
    // Ten held frames and one released: there is nothing to remove, but the notification is still
    // sent in each held frame.
    Press("Contract", 10);
    EXPECT_EQ(body->GetCurrentBlocks(), 1);
    ExpectNearXY(PlayerAt(), playerAt, 0.05f);
    EXPECT_EQ(Plays("Contract"), 1);
    EXPECT_EQ(Notifications("ShowCtrl"), notified + 10) << "the action still runs each frame";
}

// Retracting the head and contracting in the same frame: the retracted head is gone for the
// contract, so the one block left does not step into the head's cell.
TEST_F(Shrink, RetractAndContractInOneFrameLeaveOneBlockInPlace) {
    Grow({"ExpandUp"});
    ASSERT_EQ(body->GetCurrentBlocks(), 2);
    const Vec3 playerAt = PlayerAt();
    Down("ExpandDown");
    Down("Contract");
    // The retraction takes effect first, so the contract finds a body of one block and does
    // nothing.
    Frames(1);
    Up("ExpandDown");
    Up("Contract");
    Frames(3);
    EXPECT_EQ(body->GetCurrentBlocks(), 1);
    EXPECT_EQ(Chain(), std::vector<BodyBlock*>{root});
    EXPECT_EQ(body->GetSelectedBlock(), root);
    ExpectNearXY(PlayerAt(), playerAt, 0.05f);
    EXPECT_EQ(Plays("Contract"), 1) << "only the retraction removed a block";
}

TEST_F(Shrink, ContractRepeatsWhileHeldButNotAlongsideAnExpandButton) {
    body->m_maxBlocks = 6;
    Down("ExpandUp");
    // The last of the five growths comes in frame 23, so 25 frames are enough to reach the maximum
    // of 6.
    Frames(25);
    Up("ExpandUp");
    Frames(1);
    ASSERT_EQ(body->GetCurrentBlocks(), 6);
    // It blocks the left button used below, so that holding it cannot change the block count by
    // growing.
    GroundAt({-1, 5}); // beside the head, which keeps its place while the body shrinks
    Down("Contract");
    // The contractions fall in frames 1 and 7, taking the body from 6 to 4.
    Frames(7);
    EXPECT_EQ(body->GetCurrentBlocks(), 4) << "at once and 0.1 s later";
    Down("ExpandLeft");
    Frames(20);
    EXPECT_EQ(body->GetCurrentBlocks(), 4) << "held with an expand button it does nothing";
    Up("Contract");
    Frames(1);
    const int notified = Notifications("ShowCtrl");
    // The left button is still held. A fresh press of "Contract" acts even so; only its repeat is
    // held back.
    Down("Contract");
    Frames(1);
    EXPECT_EQ(Notifications("ShowCtrl"), notified + 2) << "for the expand button and the contract";
    Frames(2);
    EXPECT_EQ(body->GetCurrentBlocks(), 3) << "pressed down again, it contracts once";
}

TEST_F(Shrink, ARootCarryingDropsItsObjectAndTheRemovedBlocksObjectMovesToTheRoot) {
    Carryable& onRoot = LooseCarryable({5, 5});
    Frames(1);
    Grow({"ExpandRight"});
    root->StartCarrying(onRoot);
    const Vec3 left = onRoot.transform().Position();
    // Pressed by hand because Press would run a second frame, in which the dropped object could
    // already start to fall before its position is checked.
    Down("Contract");
    Frames(1);
    Up("Contract");
    EXPECT_FALSE(root->IsCarrying());
    EXPECT_FALSE(onRoot.IsCarrying());
    EXPECT_EQ(onRoot.transform().Parent(), nullptr);
    ExpectNearXY(onRoot.transform().Position(), left, 0.05f);
    // The root block moved one block to the right, out from under the object it dropped.
    EXPECT_NEAR(root->transform().Position().x, left.x + kBlock, 0.05f);
    Frames(1);

    Grow({"ExpandUp"});
    Carryable& onTop = LooseCarryable({-5, 5});
    Frames(1);
    BodyBlock* top = Chain()[1];
    top->StartCarrying(onTop);
    const Vec3 topAt = top->transform().Position();
    Press("Contract");
    EXPECT_EQ(root->GetCarryable(), &onTop);
    EXPECT_TRUE(onTop.IsCarrying());
    EXPECT_EQ(onTop.transform().Parent(), &root->transform());
    // The root block has taken the top block's place, so the object keeps its world position
    // although its carrier changed.
    ExpectNearXY(onTop.transform().Position(), topAt + Vec3{0, kBlock / 2 + 8, 0}, 0.05f);
}

TEST_F(Shrink, MultiLimbContractRemovesTheSelectedLeafOnly) {
    body->m_multilimb = true;
    Grow({"ExpandUp", "ExpandDown", "ExpandLeft"}); // up, back down to the root, then left
    ASSERT_EQ(body->GetCurrentBlocks(), 3);
    // The left block is selected and is a leaf, so it goes, and the selection falls back to its
    // parent, the root block.
    Press("Contract");
    EXPECT_EQ(body->GetCurrentBlocks(), 2);
    EXPECT_EQ(body->GetSelectedBlock(), root);
    // The upper block still exists, but the selection is on the root block, so nothing is removed.
    Press("Contract");
    EXPECT_EQ(body->GetCurrentBlocks(), 2) << "the root block is never removed";
}

TEST_F(Shrink, StandingRoomNeedsNoGroundDirectlyAboveAnyBlock) {
    Grow({"ExpandRight", "ExpandRight"});
    EXPECT_TRUE(body->GetHasStandingRoom());
    struct Case {
        Vec2 ground;
        bool room;
    };
    // The body fills cells (0, 0) to (2, 0). Ground at (0, 1) or (2, 1) lies directly above a
    // block; (1, 2) leaves one free cell in between, and (3, 1) is beyond the head.
    for (const Case& c :
         {Case{{0, 1}, false}, Case{{2, 1}, false}, Case{{1, 2}, true}, Case{{3, 1}, true}}) {
        SCOPED_TRACE(testing::Message() << c.ground.x << "," << c.ground.y);
        GameObject& ground = GroundAt(c.ground);
        EXPECT_EQ(body->GetHasStandingRoom(), c.room);
        // The ground is removed and a frame run, so that each case is judged with its own ground
        // alone.
        scene.Destroy(ground);
        Frames(1);
    }
}

TEST_F(Shrink, RetractingAndContractingInOneFrameLeavesOneBlock) {
    Grow({"ExpandUp", "ExpandUp"});
    const Vec3 middleAt = Chain()[1]->transform().Position();
    Down("ExpandDown"); // retracts the head
    Down("Contract");   // and, pressed in the same frame, shrinks from the root
    Frames(1);
    EXPECT_EQ(body->GetCurrentBlocks(), 1);
    EXPECT_EQ(body->GetSelectedBlock(), root);
    // The retraction leaves the root and the middle block, and the contract then removes the
    // middle one and moves the root into its place.
    ExpectNearXY(root->transform().Position(), middleAt, 0.05f);
    Frames(1);
    EXPECT_EQ(root->GetSiblingCount(), 0);
}
