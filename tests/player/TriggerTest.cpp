// Trigger tiles and the exit door: who triggers a tile and what it sends, the effect gated by
// an exit among the tile's children, removal on trigger, a hazard touched through real
// physics, and the door that opens in the frame the last target fills, with one door sound.

#include "player/PlayerFixture.h"

#include "body/CarryTarget.h"
#include "platform/render/SpriteRenderer.h"
#include "player/ExitSprite.h"
#include "player/TriggerTile.h"

#include <gmock/gmock.h>

using namespace sl;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// A sprite with a named frame and no image, enough to tell the closed door from the open one.
Sprite Named(const std::string& name) {
    auto frame = std::make_shared<SpriteFrame>();
    frame->name = name;
    return Sprite(std::move(frame));
}

// Tests trigger a tile in two ways: by calling OnTriggerEnter with a chosen collider, which needs
// no overlap, or by letting physics move the character into it. What the tile sent is read from
// the fixture's message record, and spawned effects are counted in the scene.
class Triggers : public sl::test::PlayerScene {
protected:
    Triggers() {
        // This scene has no ground, so a dynamic body would fall; a kinematic one is not pulled by
        // gravity and stays at (0, 100).
        rigid->SetBodyType(RigidbodyType2D::Kinematic);
        PlaceCharacter({0, 100});
        GameObject& diner = scene.CreateObject("Hungry Diner");
        // The collider sits on a child, so the diner cases also check that a diner is recognised
        // by one of its parts.
        dinerPart = &scene.CreateObject("Mouth", &diner).AddComponent<BoxCollider2D>();
        other = &scene.CreateObject("Crate").AddComponent<BoxCollider2D>();
        // The template is kept outside the scene, so Sparkles() counts spawned copies only.
        effect = &templates.CreateObject("Sparkle");
    }
    // The default place is far from the character at (0, 100), so physics adds no touches to the
    // ones a test makes by hand.
    TriggerTile& Tile(const std::string& message, Vec2 at = {300, 300}) {
        GameObject& o = scene.CreateObject("Tile");
        o.SetLayer(11);
        o.transform().SetPosition(Vec3(at, 0));
        auto& trigger = o.AddComponent<BoxCollider2D>();
        trigger.SetSize({32, 32});
        trigger.SetIsTrigger(true);
        auto& tile = o.AddComponent<TriggerTile>();
        tile.m_triggerMessage = message;
        return tile;
    }
    Collider2D& BlockCollider() { return *rootBlock->GetComponent<Collider2D>(); }
    Collider2D& FeetCollider() { return *feet->GetComponent<Collider2D>(); }
    // Passing a tile's object as the parent puts the exit among that tile's children, which is
    // what gates its effect.
    ExitSprite& Door(GameObject* parent = nullptr) {
        GameObject& o = scene.CreateObject("Door", parent);
        o.AddComponent<SpriteRenderer>();
        auto& door = o.AddComponent<ExitSprite>();
        door.m_closedSprite = Named("closed");
        door.m_openSprite = Named("open");
        // The cue's object is named "Door" as well, so looking the door up by name could find the
        // wrong one; use the returned reference.
        door.m_doorsound = &MakeCue("Door");
        return door;
    }
    const Sprite& Shown(const ExitSprite& door) const {
        return door.GetComponent<SpriteRenderer>()->GetSprite();
    }
    int Sparkles() const {
        int n = 0;
        // Objects waiting for destruction are still listed until the frame removes them, so they
        // are left out.
        for (const auto& o : scene.Objects())
            n += o->Name() == "Sparkle" && !o->IsDestroyPending();
        return n;
    }

    Collider2D* dinerPart = nullptr;
    Collider2D* other = nullptr;
    GameObject* effect = nullptr;
};

TEST_F(Triggers, WhoTriggersATileAndWhatItSends) {
    // The values index the entrant array below, so both must keep the same order.
    enum Who { Block, Feet, Diner, Other };
    struct Case {
        const char* what;
        std::string message;
        std::string text;
        float number;
        bool hitFeet, dinerTriggers;
        Who who;
        std::vector<std::string> sent;
    };
    const std::vector<Case> cases = {
        {"an empty message ignores even the player", "", "", 0, true, true, Block, {}},
        {"the player's block", "MsgPowerup", "", 0, false, false, Block, {"MsgPowerup"}},
        {"the legs, not allowed", "MsgPowerup", "", 0, false, false, Feet, {}},
        {"the legs, allowed", "MsgPowerup", "", 0, true, false, Feet, {"MsgPowerup"}},
        {"a diner, not allowed", "MsgPowerup", "", 0, false, false, Diner, {}},
        {"a diner, allowed: the player hears it",
         "MsgPowerup",
         "",
         0,
         false,
         true,
         Diner,
         {"MsgPowerup"}},
        {"anything else", "MsgPowerup", "", 0, true, true, Other, {}},
        {"a float of 0 sends no argument",
         "MsgPowerup",
         "",
         0,
         false,
         false,
         Block,
         {"MsgPowerup"}},
        {"a float argument", "MsgPowerup", "", 2.5f, false, false, Block, {"MsgPowerup(2.5)"}},
        {"a string wins over a float",
         "MsgGoal",
         "Next",
         2.5f,
         false,
         false,
         Block,
         {"MsgGoal(Next)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TriggerTile& tile = Tile(c.message);
        tile.m_messageString = c.text;
        tile.m_messageFloat = c.number;
        tile.m_hitFeet = c.hitFeet;
        tile.m_dinerTriggers = c.dinerTriggers;
        Collider2D* entrant[] = {&BlockCollider(), &FeetCollider(), dinerPart, other};
        // Notifications add up over the whole loop, so each case compares with the count taken
        // before its own touch.
        const int notified = Notifications("ShowDie");
        messages.clear();
        tile.OnTriggerEnter(*entrant[c.who]);
        EXPECT_EQ(messages, c.sent);
        // One ShowDie is expected only when the tile has a text argument and the message was
        // really sent. Of these rows that is the last one alone, "MsgGoal(Next)".
        EXPECT_EQ(Notifications("ShowDie") - notified, c.text.empty() || c.sent.empty() ? 0 : 1);
        // The frame completes the removal, so the next case starts without this tile.
        scene.Destroy(tile.gameObject());
        Frames(1);
    }
}

TEST_F(Triggers, AGoalNotifiesOnEveryTouchEvenWhileTheGoalIsRefused) {
    // An unfilled target keeps the level from being won, so the second touch meets the same
    // refusal as the first.
    scene.CreateObject("Plate").AddComponent<CarryTarget>(); // empty
    TriggerTile& goal = Tile("MsgGoal");
    goal.m_messageString = "Next";
    goal.OnTriggerEnter(BlockCollider());
    goal.OnTriggerEnter(BlockCollider());
    EXPECT_EQ(Notifications("ShowDie"), 2);
    EXPECT_THAT(messages, ElementsAre("MsgGoal(Next)", "MsgGoal(Next)"));
    EXPECT_FALSE(player->HasWon());
}

TEST_F(Triggers, APickupSpawnsItsEffectAndGoesUnlessAClosedExitIsAmongItsChildren) {
    TriggerTile& lotion = Tile("MsgPowerup", {50, 60});
    lotion.m_destroyOnTrigger = true;
    lotion.m_triggerEffect = effect;
    lotion.OnTriggerEnter(BlockCollider());
    EXPECT_EQ(Sparkles(), 1);
    // By default the effect appears at the tile's own position.
    EXPECT_EQ(scene.FindObject("Sparkle")->transform().Position(), (Vec3{50, 60, 0}));
    EXPECT_TRUE(lotion.gameObject().IsDestroyPending());
    Frames(1);

    TriggerTile& atTriggerer = Tile("MsgPowerup");
    atTriggerer.m_triggerEffect = effect;
    atTriggerer.m_triggerEffectAtTriggerer = true;
    atTriggerer.OnTriggerEnter(BlockCollider());
    EXPECT_EQ(Sparkles(), 2);
    EXPECT_FALSE(atTriggerer.gameObject().IsDestroyPending());
    // Relies on new objects being added at the end of the list: the last one is the effect just
    // spawned.
    EXPECT_EQ(scene.Objects().back()->transform().Position(), rootBlock->transform().Position());

    scene.CreateObject("Plate").AddComponent<CarryTarget>(); // empty: the exit is closed
    TriggerTile& gated = Tile("MsgPowerup");
    gated.m_destroyOnTrigger = true;
    gated.m_triggerEffect = effect;
    Door(&gated.gameObject());
    gated.OnTriggerEnter(BlockCollider());
    // The two earlier effects are still in the scene, so an unchanged count means none was added.
    EXPECT_EQ(Sparkles(), 2) << "no effect while the exit is closed";
    EXPECT_TRUE(gated.gameObject().IsDestroyPending()) << "but gone all the same";
    // Each of the three tiles raised the maximum of 4 by one, the gated one included: a closed
    // exit holds back the effect, not the message.
    EXPECT_EQ(body->GetMaxBlocks(), 4 + 3);
}

TEST_F(Triggers, TilesTouchedThroughPhysicsTriggerForEachColliderThatEnters) {
    // Walking works through the body's velocity, so the body must be dynamic again. With gravity
    // off it keeps its height of 100 without any ground.
    rigid->SetBodyType(RigidbodyType2D::Dynamic);
    rigid->SetGravityScale(0);
    mover->m_speed = 60;
    // Both tiles reach down to the legs.
    TriggerTile& lotion = Tile("MsgPowerup", {50, 90});
    lotion.m_hitFeet = true;
    TriggerTile& hazard = Tile("MsgDie", {120, 90});
    hazard.m_hitFeet = true;
    Axis("Horizontal", 1);
    // At 60 units a second this is one unit a frame. The block's front starts at x = 16 and the
    // hazard's edge is at 104, so the block arrives after about 88 units and the legs, whose front
    // is at 4, would need 100. The 120 frames are therefore enough for the legs to arrive too if
    // the dead kept walking.
    Frames(120);
    // The block and the legs each entered the lotion; the block reached the hazard first, and
    // the dead stop walking, so the legs never got there.
    EXPECT_THAT(messages, ElementsAre("MsgPowerup", "MsgPowerup", "MsgDie"));
    EXPECT_EQ(body->GetMaxBlocks(), 4 + 2);
    EXPECT_TRUE(player->IsDead());
    EXPECT_FALSE(hazard.gameObject().IsDestroyPending());
}

TEST_F(Triggers, ATileWithoutAPlayerInTheSceneSendsNothingAndFailsNothing) {
    TriggerTile& tile = Tile("MsgDie");
    tile.m_destroyOnTrigger = true;
    tile.m_triggerEffect = effect;
    scene.Destroy(*playerObject);
    // Lets the removal of the player finish before the tile looks for one.
    Frames(1);
    GameObject& stray = scene.CreateObject("Stray Player"); // a name alone is no Player
    auto& collider = stray.AddComponent<BoxCollider2D>();
    tile.OnTriggerEnter(collider);
    EXPECT_THAT(messages, IsEmpty());
    // The effect and the removal do not depend on a player being found; only the message does.
    EXPECT_EQ(Sparkles(), 1);
    EXPECT_TRUE(tile.gameObject().IsDestroyPending());
}

TEST_F(Triggers, TheExitOpensInTheFrameTheLastTargetFillsAndSoundsOnce) {
    ExitSprite& door = Door();
    auto& first = scene.CreateObject("Plate").AddComponent<CarryTarget>();
    auto& last = scene.CreateObject("Plate").AddComponent<CarryTarget>();
    first.SetFilled(true);
    // One target of two is filled, and several frames pass to show that the door does not open
    // late.
    Frames(3);
    EXPECT_EQ(Shown(door), door.m_closedSprite);
    EXPECT_FALSE(door.IsOpen());

    last.SetFilled(true);
    Frames(1);
    EXPECT_EQ(Shown(door), door.m_openSprite);
    EXPECT_EQ(Plays("Door"), 1);
    Frames(5);
    EXPECT_EQ(Plays("Door"), 1);

    // Emptying a target closes the door again, so being open is not final, while the sound stays
    // used up.
    last.SetFilled(false);
    Frames(1);
    EXPECT_EQ(Shown(door), door.m_closedSprite);
    last.SetFilled(true);
    Frames(1);
    EXPECT_EQ(Shown(door), door.m_openSprite);
    EXPECT_EQ(Plays("Door"), 1) << "a second opening is silent";
}

// With no target left to fill, the door counts as open at once. Unlike in the test above, it was
// never seen closed, so there is no opening to sound.
TEST_F(Triggers, AnExitWithoutTargetsIsOpenFromTheFirstFrameAndNeverSounds) {
    ExitSprite& door = Door();
    Frames(1);
    EXPECT_EQ(Shown(door), door.m_openSprite);
    Frames(10);
    EXPECT_EQ(Plays("Door"), 0);
}

} // namespace
