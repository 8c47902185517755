// Walking and jumping on real physics: the walk speed follows the axis, a jump asked for just
// before landing is kept and one asked for too early is lost, a jump just after walking off a
// ledge still counts (twice), crouching stops jumps and walking on ground, and the walking
// sound restarts while walking and stops with it.

#include "player/PlayerFixture.h"

#include <cmath>

using namespace sl;

namespace {

constexpr float kStandingY = 32.0f; // the root resting on a ground top at 0

class Movement : public sl::test::PlayerScene {
protected:
    Movement() {
        Ground({0, -16}, {4000, 32});
        mover->m_soundJump = &MakeCue("Jump");
        mover->m_soundLand = &MakeCue("Land");
    }
    float X() const { return playerObject->transform().Position().x; }
    float Y() const { return playerObject->transform().Position().y; }
    /// Runs frames until `done` holds, at most `limit`; false when it never did.
    template <class Fn>
    bool RunUntil(Fn done, int limit = 300) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }
};

TEST_F(Movement, WalkSpeedIsTheAxisValueTimesTheSpeed) {
    for (const float axis : {1.0f, 0.5f, -0.5f}) {
        SCOPED_TRACE(axis);
        PlaceCharacter({0, kStandingY});
        mover->m_speed = 60;
        Axis("Horizontal", 0);
        Frames(10);
        const float start = X();
        Axis("Horizontal", axis);
        Frames(31);
        EXPECT_FLOAT_EQ(rigid->Velocity().x, 60 * axis);
        EXPECT_NEAR(X() - start, 30 * axis, 0.6f) << "half a second of walking";
        EXPECT_TRUE(mover->GetWalking());
        EXPECT_TRUE(mover->GetGrounded());
    }
}

// Falls at one unit a frame without gravity, so the landing comes at a known height: the
// ground probe (half a 10 box plus 30 below the root) finds the ground top once the root is
// below 35.
class Landing : public Movement {
protected:
    Landing() {
        rigid->SetGravityScale(0);
        mover->m_jumpForce = 150;
        PlaceCharacter({0, 80});
        rigid->SetVelocity({0, -60});
    }
    /// Presses "Jump" when the root is `framesEarly` frames above the landing height.
    void JumpBeforeLanding(int framesEarly) {
        ASSERT_TRUE(RunUntil([&] { return Y() <= 35.0f + static_cast<float>(framesEarly); }));
        Down("Jump");
        Frames(1);
        Up("Jump");
        Frames(20);
    }
};

TEST_F(Landing, AJumpAskedForAnInstantBeforeLandingHappensOnLanding) {
    JumpBeforeLanding(3); // 0.05 s
    EXPECT_EQ(Plays("Jump"), 1);
    EXPECT_EQ(Plays("Land"), 0) << "the pending jump replaces the landing sound";
    EXPECT_FLOAT_EQ(rigid->Velocity().y, 150);
    EXPECT_FALSE(mover->GetGrounded());
    EXPECT_LE(mover->GetEarlyJumpTimer(), 0);
}

TEST_F(Landing, AJumpAskedForTooLongBeforeLandingIsLost) {
    JumpBeforeLanding(9); // 0.15 s
    EXPECT_EQ(Plays("Jump"), 0);
    EXPECT_EQ(Plays("Land"), 1);
    EXPECT_TRUE(mover->GetGrounded());
    EXPECT_NEAR(Y(), kStandingY, 0.5f);
}

TEST_F(Landing, LandingWhileCrouchingClearsThePendingJumpSilently) {
    ASSERT_TRUE(RunUntil([&] { return Y() <= 38.0f; }));
    Down("Jump");
    Frames(1);
    Down("Crouch");
    Frames(1);
    ASSERT_TRUE(player->IsCrouching());
    Frames(20);
    EXPECT_EQ(Plays("Jump"), 0);
    EXPECT_EQ(Plays("Land"), 0);
    EXPECT_TRUE(mover->GetGrounded());
    EXPECT_LE(mover->GetEarlyJumpTimer(), 0);
}

TEST_F(Movement, AJumpJustAfterWalkingOffALedgeCountsAndCountsAgain) {
    // A ledge whose edge is at x = 0, over a pit deep enough to fall for a while.
    scene.Destroy(*scene.FindObject("Ground"));
    Ground({-200, -16}, {400, 32});
    Ground({0, -2000}, {4000, 32});
    mover->m_jumpForce = 150;
    mover->m_speed = 60;
    PlaceCharacter({-20, kStandingY});
    Frames(5);
    Axis("Horizontal", 1);
    ASSERT_TRUE(RunUntil([&] { return !mover->GetGrounded(); }));
    EXPECT_GT(mover->GetLateJumpTimer(), 0);
    EXPECT_EQ(Plays("Jump"), 0);
    EXPECT_LT(rigid->Velocity().y, 0);

    for (int jump = 1; jump <= 2; ++jump) {
        SCOPED_TRACE(jump);
        Down("Jump");
        Frames(1);
        Up("Jump");
        EXPECT_EQ(Plays("Jump"), jump);
        EXPECT_NEAR(rigid->Velocity().y, 150, 6) << "the jump replaced the falling velocity";
        Frames(1);
    }
    Frames(8); // the window (0.1 s) has closed
    Down("Jump");
    Frames(1);
    EXPECT_EQ(Plays("Jump"), 2);
    EXPECT_GT(mover->GetEarlyJumpTimer(), 0) << "now it waits for the landing";
}

TEST_F(Movement, CrouchingStopsJumpsAndWalkingOnGroundButNotInTheAir) {
    mover->m_speed = 60;
    PlaceCharacter({0, kStandingY});
    Frames(5);
    Down("Crouch");
    Frames(1);
    Up("Crouch");
    Frames(20);
    ASSERT_TRUE(player->IsCrouching());
    const float y = Y();

    Down("Jump");
    Axis("Horizontal", 1);
    Frames(1);
    Up("Jump");
    Frames(10);
    EXPECT_EQ(Plays("Jump"), 0);
    EXPECT_LE(mover->GetEarlyJumpTimer(), 0) << "not kept for later";
    EXPECT_NEAR(Y(), y, 0.5f);
    EXPECT_FLOAT_EQ(rigid->Velocity().x, 0);
    EXPECT_FALSE(mover->GetWalking());

    // Off the ground a crouching body moves with the controls.
    PlaceCharacter({0, 300});
    Frames(3);
    ASSERT_FALSE(mover->GetGrounded());
    EXPECT_FLOAT_EQ(rigid->Velocity().x, 60);
    EXPECT_TRUE(mover->GetWalking());
}

TEST_F(Movement, TheWalkingSoundRestartsWhileWalkingAndStopsWithTheWalk) {
    mover->m_soundWalk = &MakeCue("Walk", 0.05f);
    PlaceCharacter({0, kStandingY});
    Frames(5);
    Axis("Horizontal", 1);
    Frames(30); // half a second: a 0.05 s step sound over and over
    EXPECT_GE(Plays("Walk"), 5);
    ASSERT_TRUE(mover->GetWalkSoundSource());
    Frames(1);
    const Ref<AudioSource> source = mover->GetWalkSoundSource();
    const int plays = Plays("Walk");
    Axis("Horizontal", 0);
    Frames(1);
    EXPECT_FALSE(mover->GetWalkSoundSource()) << "given up when stopped";
    Frames(10);
    EXPECT_EQ(Plays("Walk"), plays);
    EXPECT_FALSE(source && source->IsPlaying());
}

TEST_F(Movement, FacingTheWalkTakesTheAxisValueAsTheScale) {
    PlaceCharacter({0, kStandingY});
    mover->m_faceWalkingDirection = true;
    Frames(2);
    mover->SetWalkDirection({0.5f, 0, 0});
    EXPECT_EQ(playerObject->transform().LocalScale(), (Vec3{0.5f, 1, 1}));
    mover->SetWalkDirection({});
    EXPECT_EQ(playerObject->transform().LocalScale(), (Vec3{0.5f, 1, 1})) << "standing keeps it";
}

TEST_F(Movement, ARestOnSomethingElseThanGroundKeepsTheGroundedState) {
    scene.Destroy(*scene.FindObject("Ground"));
    GameObject& shelf = scene.CreateObject("Shelf"); // Default layer, not "Ground"
    shelf.transform().SetPosition({0, -16, 0});
    shelf.AddComponent<BoxCollider2D>().SetSize({400, 32});
    PlaceCharacter({0, kStandingY});
    Frames(30);
    EXPECT_TRUE(mover->GetGrounded()) << "never seen falling";
    EXPECT_NEAR(Y(), kStandingY, 0.5f);
}

} // namespace
