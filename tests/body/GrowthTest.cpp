// Growth under the controls: the repeat timing of a held button, button priority, changes of
// direction, the over-stretch cue, room tests against ground, the body and carried objects.

#include "body/BodyFixture.h"
#include "body/Carryable.h"

#include <cmath>

using namespace sl;
using sl::test::kBlock;
using D = eBlockDirection;

namespace {

// Drives the body through held and released buttons and checks the number, cells and selection of
// its blocks. A press acts in its first frame and then repeats while held, so the frame counts in
// these tests decide how many blocks result. Releasing a button and running a frame ends the
// press, which resets both the repeat and the over-stretch cue. Cells are measured relative to the
// root block, so they stay comparable when contacts shift the whole body slightly.
class Growth : public sl::test::BodyScene {
protected:
    // The block's cell in whole blocks from the root block (the body may be nudged by contacts).
    Vec2 CellOf(const BodyBlock& b) const {
        const Vec2 d = (b.transform().Position().XY() - root->transform().Position().XY()) / kBlock;
        return {std::round(d.x), std::round(d.y)};
    }
    // The last block of the chain, which is the growing end as long as the body has no side
    // branches.
    BodyBlock* Head() const { return Chain().back(); }
};

} // namespace

TEST_F(Growth, HeldButtonRepeatsAtShorteningIntervals) {
    body->m_maxBlocks = 6;
    Down("ExpandUp");
    // After 0.1 s the interval is 0.1 - 0.05 * 0.1 / 0.5 = 0.09 s, or 5.4 frames, so the third
    // growth comes 6 frames after the second, in frame 13. After 0.2 s it is 0.08 s, or 4.8
    // frames, which gives frame 18. The maximum of 6 ends the series after five growths.
    Frames(30);
    // First frame, 0.1 s later, then intervals of 0.1 - 0.05 * held / 0.5 (at 60 frames/s).
    EXPECT_EQ(trace.Frames("body", "grow"), (std::vector<int>{1, 7, 13, 18, 23}));
    EXPECT_EQ(body->GetCurrentBlocks(), 6);
    EXPECT_EQ(CellOf(*Head()), (Vec2{0, 5}));
}

TEST_F(Growth, StopsAtTheMaximumAndOverstretchSoundsOncePerRefusedPress) {
    Down("ExpandUp");
    Frames(40);
    EXPECT_EQ(body->GetCurrentBlocks(), 4);
    // One block to start with and a maximum of 4 leave room for three growths.
    EXPECT_EQ(Plays("Expand"), 3);
    EXPECT_EQ(Plays("Overstretch"), 0) << "the first attempt of the press succeeded";
    Up("ExpandUp");
    Frames(1);
    Down("ExpandUp");
    // All 40 frames are refused attempts of one press, so the cue may sound just once.
    Frames(40);
    EXPECT_EQ(Plays("Overstretch"), 1);
    Up("ExpandUp");
    Frames(1);
    Down("ExpandLeft");
    Frames(20);
    EXPECT_EQ(Plays("Overstretch"), 2);

    // The left button is still held, so the next attempt of the same press can use the new room.
    body->IncreaseMaxBlocks();
    Frames(10);
    EXPECT_EQ(body->GetCurrentBlocks(), 5) << "a raised maximum allows growth at once";
}

TEST_F(Growth, FirstHeldButtonInPriorityOrderWinsAndADirectionChangeFiresAtOnce) {
    Down("ExpandUp");
    Down("ExpandDown");
    Frames(3);
    ASSERT_EQ(body->GetCurrentBlocks(), 2);
    EXPECT_EQ(CellOf(*Head()), (Vec2{0, 1}));
    Down("ExpandRight");
    // This is frame 4 of the hold, and a plain repeat would not be due before frame 7, so the
    // growth seen here comes from the change of direction. The earlier buttons stay down
    // throughout.
    Frames(1);
    EXPECT_EQ(body->GetCurrentBlocks(), 3) << "Right outranks Up and fires in its first frame";
    EXPECT_EQ(CellOf(*Head()), (Vec2{1, 1}));
    Down("ExpandLeft");
    Frames(1);
    EXPECT_EQ(body->GetCurrentBlocks(), 2) << "Left outranks Right: towards the parent retracts";
    // One "ShowCtrl" per frame with an expand button held.
    EXPECT_EQ(Notifications("ShowCtrl"), 5);
}

TEST_F(Growth, GroundAndTheBodyItselfBlockGrowthSilently) {
    GroundAt({0, 1});
    Down("ExpandUp");
    Frames(10);
    EXPECT_EQ(body->GetCurrentBlocks(), 1);
    Up("ExpandUp");
    // Leaves one block to spare after the three growths below, so the refusal at the end cannot
    // come from the maximum.
    body->m_maxBlocks = 5;
    // The head goes through (1, 0) and (1, -1) to (0, -1), directly below the root block.
    for (const char* button : {"ExpandRight", "ExpandDown", "ExpandLeft"}) {
        Down(button);
        Frames(1);
        Up(button);
        Frames(1);
    }
    ASSERT_EQ(CellOf(*Head()), (Vec2{0, -1}));
    Down("ExpandUp"); // the head's parent is to its left; up is the root block's cell
    Frames(1);
    EXPECT_EQ(body->GetCurrentBlocks(), 4);
    EXPECT_EQ(Plays("Expand"), 3);
    EXPECT_EQ(Plays("Overstretch"), 0);
}

TEST_F(Growth, GroundThatMerelyTouchesTheCellDoesNotBlock) {
    // Both ground cells share only an edge or a corner line with the target cell (0, 1), so the
    // room test must not count mere contact as overlap.
    GroundAt({0, 2}); // its lower edge is the upper edge of the cell above the root
    GroundAt({1, 1}); // and this one's left edge its right edge
    Down("ExpandUp");
    Frames(1);
    EXPECT_EQ(body->GetCurrentBlocks(), 2);
}

TEST_F(Growth, SidewaysIntoACarriedObjectIsRefusedIntoALooseOneAllowed) {
    body->m_maxBlocks = 5;
    Carryable& carried = LooseCarryable({3, 3});
    Frames(1);
    root->StartCarrying(carried); // rides on the root block, in cell (0, 1)
    // Brings the head to (1, 1), with the carried object in the cell to its left.
    for (const char* button : {"ExpandRight", "ExpandUp"}) {
        Down(button);
        Frames(1);
        Up(button);
        Frames(1);
    }
    Down("ExpandLeft");
    Frames(5);
    EXPECT_EQ(body->GetCurrentBlocks(), 3) << "the carried object fills the cell (0, 1)";

    Up("ExpandLeft");
    // Lies in the cell to the right of the head, where the next growth puts its block.
    Carryable& loose = LooseCarryable({2, 1});
    Frames(1);
    Down("ExpandRight");
    Frames(3);
    EXPECT_EQ(body->GetCurrentBlocks(), 4);
    EXPECT_TRUE(loose.IsCarrying()) << "the new block touched its trigger";
    EXPECT_EQ(Head()->GetCarryable(), &loose);
}

TEST_F(Growth, UpwardGrowthTakesTheCarriedObjectAlong) {
    Carryable& carried = LooseCarryable({3, 3});
    Frames(1);
    root->StartCarrying(carried);
    Down("ExpandUp");
    // One frame is enough: the growth and the hand-over to the new block happen together, so the
    // object does not block the cell it is leaving.
    Frames(1);
    ASSERT_EQ(body->GetCurrentBlocks(), 2);
    EXPECT_FALSE(root->IsCarrying());
    EXPECT_EQ(Head()->GetCarryable(), &carried);
    EXPECT_EQ(carried.transform().Parent(), &Head()->transform());
    EXPECT_EQ(carried.transform().LocalPosition(), (Vec3{0, kBlock / 2 + 8, 0}));
}

TEST_F(Growth, TowardsTheParentRetractsInSingleLimbModeAndSelectsInMultiLimb) {
    for (bool multilimb : {false, true}) {
        SCOPED_TRACE(multilimb);
        body->m_multilimb = multilimb;
        Down("ExpandUp");
        // Growths fall in frames 1 and 7 and the next would be due in frame 13, so ten frames give
        // exactly three blocks.
        Frames(10);
        Up("ExpandUp");
        Frames(1);
        ASSERT_EQ(body->GetCurrentBlocks(), 3);
        BodyBlock* middle = Chain()[1];
        Down("ExpandDown");
        Frames(1);
        if (!multilimb) {
            EXPECT_EQ(body->GetCurrentBlocks(), 2);
            EXPECT_EQ(body->GetSelectedBlock(), middle);
            EXPECT_EQ(Plays("Contract"), 1);
            // With the frame above this makes 7 frames of holding, where the first repeat is due.
            // The body is then back to one block, as the second pass of the loop needs it.
            Frames(6);
            EXPECT_EQ(body->GetCurrentBlocks(), 1) << "again after the repeat interval";
            EXPECT_EQ(body->GetSelectedBlock(), root);
            Up("ExpandDown");
            Frames(1);
            continue;
        }
        EXPECT_EQ(body->GetCurrentBlocks(), 3);
        EXPECT_EQ(body->GetSelectedBlock(), middle);
        EXPECT_TRUE(middle->GetSelected());
        Up("ExpandDown");
        Down("ExpandLeft");
        Frames(1);
        EXPECT_EQ(body->GetCurrentBlocks(), 4) << "a side branch from the middle block";
        EXPECT_EQ(CellOf(*body->GetSelectedBlock()), (Vec2{-1, 1}));
        // Its neighbours are the root block below, the old head above and the new branch on the
        // left, so it is not a leaf.
        EXPECT_EQ(middle->GetSiblingCount(), 3);
        EXPECT_FALSE(body->Contract(middle)) << "only leaves are removed";
    }
}

TEST_F(Growth, FaceTimerRunsOnlyWhileTheBodyHasTwoBlocksOrMore) {
    Frames(5);
    EXPECT_EQ(body->GetFaceIdleTimer(), 0);
    Down("ExpandUp");
    Frames(1);
    Up("ExpandUp");
    Frames(9);
    // The frame that grew the block counts too: 1 + 9 frames at 60 per second.
    EXPECT_NEAR(body->GetFaceIdleTimer(), 10 / 60.0f, 1e-4f);
    body->Contract(Head());
    Frames(1);
    EXPECT_EQ(body->GetFaceIdleTimer(), 0);
}
