// The player controller: crouching by request and by the legs test, standing up only with
// room, the legs coming down at a constant rate, controls while dead, and the way the legs
// face. The character is kinematic here, so that level geometry can be placed exactly over
// the body and legs tests without pushing it away.

#include "player/PlayerFixture.h"

#include "platform/anim/Animator.h"
#include "platform/input/Keyboard.h"

using namespace sl;

namespace {

class Controller : public sl::test::PlayerScene {
protected:
    static constexpr Vec2 kRoot{0, 100};
    Controller() {
        rigid->SetBodyType(RigidbodyType2D::Kinematic);
        PlaceCharacter(kRoot);
    }
    void Press(const std::string& button) {
        Down(button);
        Frames(1);
        Up(button);
    }
    float FeetY() const { return feet->transform().LocalPosition().y; }
    // A ground box between two heights relative to the root: the body test spans y -8..6, the
    // standing legs test 6..16 (22..32 with the legs raised), the room above the root block
    // 17.6..46.4.
    GameObject& Over(float fromY, float toY) {
        return Ground({kRoot.x, kRoot.y + (fromY + toY) / 2}, {40, toY - fromY});
    }
};

TEST_F(Controller, GeometryInTheLegsSpaceCrouchesWithoutAButtonAndHoldsItUntilThereIsRoom) {
    GameObject& ceiling = Over(-4, 40); // over the body, the legs and the room above
    Frames(1);
    EXPECT_TRUE(player->IsCrouching());
    EXPECT_FALSE(player->GetShouldCrouch());
    EXPECT_TRUE(feetCrouch->ActiveSelf());
    EXPECT_FLOAT_EQ(FeetY(), 16);
    Frames(30);
    EXPECT_TRUE(player->IsCrouching()) << "the body test is blocked and there is no room";
    EXPECT_EQ(Notifications("ShowCtrl"), 0);

    scene.Destroy(ceiling);
    Frames(2);
    EXPECT_FALSE(player->IsCrouching());
    EXPECT_FALSE(feetCrouch->ActiveSelf());
}

TEST_F(Controller, ACrouchEndsWhenNoLongerAskedForAndTheBodyTestIsClearOrThereIsRoom) {
    struct Case {
        const char* what;
        float fromY, toY; // one box, relative to the root
        bool standsUp;
    };
    for (const Case& c :
         {Case{"nothing near", 200, 210, true}, Case{"body test blocked, room above", -6, 4, true},
          Case{"body clear, no room above", 34, 44, true},
          Case{"body blocked and no room", -6, 44, false}}) {
        SCOPED_TRACE(c.what);
        GameObject& box = Over(c.fromY, c.toY);
        Press("Crouch");
        Frames(1);
        ASSERT_TRUE(player->IsCrouching());
        Press("Crouch");
        EXPECT_FALSE(player->GetShouldCrouch());
        Frames(1);
        EXPECT_EQ(!player->IsCrouching(), c.standsUp);
        scene.Destroy(box);
        Frames(40); // up again, legs down
        ASSERT_FALSE(player->IsCrouching());
    }
    EXPECT_EQ(Notifications("ShowCtrl"), 8) << "each press of Crouch";
}

TEST_F(Controller, TheLegsComeDownFromSixteenToZeroInHalfASecondAtAConstantRate) {
    Press("Crouch");
    Frames(5);
    EXPECT_FLOAT_EQ(FeetY(), 16) << "raised while crouching";
    Press("Crouch"); // nothing in the way: it ends in this frame, and the legs start down
    std::vector<float> heights{FeetY()};
    for (int i = 0; i < 31; ++i) {
        Frames(1);
        heights.push_back(FeetY());
    }
    const float step = 32.0f / 60.0f;
    EXPECT_NEAR(heights[0], 16 - step, 1e-4f);
    for (size_t i = 1; i < 29; ++i)
        EXPECT_NEAR(heights[i - 1] - heights[i], step, 1e-4f) << i;
    EXPECT_GT(heights[28], 0);
    EXPECT_EQ(heights[29], 0) << "the thirtieth frame, half a second";
    EXPECT_EQ(heights[30], 0);
    EXPECT_EQ(feet->transform().LocalPosition().x, 0);
}

TEST_F(Controller, WithNoTimeToComeDownTheLegsDropAtOnce) {
    player->m_uncrouchTime = 0;
    Press("Crouch");
    Frames(2);
    Press("Crouch");
    EXPECT_FALSE(player->IsCrouching());
    EXPECT_EQ(FeetY(), 0);
}

TEST_F(Controller, WhileDeadJumpIsIgnoredSilentlyButCrouchStillNotifies) {
    rigid->SetBodyType(RigidbodyType2D::Dynamic);
    rigid->SetGravityScale(0);
    mover->m_soundJump = &MakeCue("Jump");
    player->MsgDie();
    Axis("Horizontal", 1);
    Press("Jump");
    Frames(2);
    EXPECT_EQ(Plays("Jump"), 0);
    EXPECT_EQ(Notifications("ShowCtrl"), 0);
    EXPECT_FLOAT_EQ(rigid->Velocity().x, 0) << "no walking either";
    EXPECT_FALSE(mover->GetWalking());
    Press("Crouch");
    EXPECT_EQ(Notifications("ShowCtrl"), 1);
    EXPECT_TRUE(player->GetShouldCrouch());
}

TEST_F(Controller, TheLegAnimationFollowsWalkingAndGround) {
    auto& legs = feet->AddComponent<Animator>();
    legs.SetController(AnimatorController::Parse(
        R"({"parameters": {"Walking": false, "Grounded": false},
            "layers": [{"name": "Base", "default": "Idle",
                        "states": {"Idle": {"clip": {"length": 1}}}}]})",
        "legs.controller.json"));
    Frames(1);
    EXPECT_FALSE(legs.GetBool("Walking"));
    EXPECT_TRUE(legs.GetBool("Grounded")) << "a new body counts as standing";
    Axis("Horizontal", -1);
    Frames(1);
    EXPECT_TRUE(legs.GetBool("Walking"));
    rigid->SetBodyType(RigidbodyType2D::Dynamic); // nothing below: it falls
    Frames(3);
    EXPECT_FALSE(legs.GetBool("Grounded"));
    EXPECT_TRUE(legs.GetBool("Walking"));
}

// The input layer's axis is what touch buttons, pads and scripts steer by; the keyboard is
// only one of its sources.
TEST_F(Controller, TheLegsFaceTheWalkingDirectionFromAnyDevice) {
    Axis("Horizontal", -1);
    Frames(2);
    ASSERT_TRUE(mover->GetWalking());
    ASSERT_EQ(Keyboard::GetAxis("Horizontal"), 0) << "no key is down";
    EXPECT_EQ(feet->transform().LocalScale().x, -1);
    Axis("Horizontal", 0.5f);
    Frames(2);
    EXPECT_EQ(feet->transform().LocalScale().x, 1);
    Axis("Horizontal", -0.25f);
    Frames(2);
    EXPECT_EQ(feet->transform().LocalScale().x, -1) << "a slow walk left faces left too";
    Axis("Horizontal", 0);
    Frames(2);
    EXPECT_FALSE(mover->GetWalking());
    EXPECT_EQ(feet->transform().LocalScale().x, -1) << "kept while standing still";
    Key("Left", true); // the engine keyboard alone does not steer here
    Axis("Horizontal", 1);
    Frames(2);
    EXPECT_EQ(feet->transform().LocalScale().x, 1) << "the walk, not a key, decides";
}

} // namespace
