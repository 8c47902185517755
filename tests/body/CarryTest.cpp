// Carrying: pickup through the trigger, placement on the top of an upward run, hand-overs
// when blocks are added or removed, drops, and targets that accept objects by type.

#include "body/BodyFixture.h"
#include "body/CarryTarget.h"
#include "body/Carryable.h"
#include "support/Near.h"

using namespace sl;
using sl::test::ExpectNearXY;
using sl::test::kBlock;
using D = eBlockDirection;

namespace {

// Sets up blocks, loose objects and targets in a running physics scene and checks who holds an
// object after each step. An object gets onto a block either by touching it while frames run or by
// a direct StartCarrying call, which the tests use on objects placed far off so that they choose
// the block themselves. From there it changes hands when its block is removed, is released by
// DropCarrying, or is taken by a matching target. Contacts need frames to arrive while direct
// calls are checked at once, so the Frames calls between steps matter.
class Carry : public sl::test::BodyScene {
protected:
    Carry() {
        Frames(1);
        pickupCue = &MakeCue("PickUp");
        dropCue = &MakeCue("Drop");
    }
    Carryable& Loose(Vec2 cell, const std::string& type = "Cake") {
        Carryable& c = LooseCarryable(cell, type);
        // The object is given both cues, so that Plays can count its pickups and drops by cue
        // name.
        c.m_soundPickUp = pickupCue;
        c.m_soundDrop = dropCue;
        return c;
    }
    CarryTarget& Target(Vec2 cell, const std::string& type, GameObject* parent = nullptr) {
        GameObject& o = scene.CreateObject("Target", parent);
        o.SetLayer(11);
        o.transform().SetPosition(Vec3(CellCentre(cell), 0));
        auto& trigger = o.AddComponent<BoxCollider2D>();
        // The trigger spans a whole cell, so a block standing in that cell overlaps it.
        trigger.SetSize({kBlock, kBlock});
        trigger.SetIsTrigger(true);
        GameObject& full = scene.CreateObject("Full", &o);
        GameObject& empty = scene.CreateObject("Empty", &o);
        auto& t = o.AddComponent<CarryTarget>();
        t.m_typeId = type;
        t.m_filledVisual = &full;
        t.m_emptyVisual = &empty;
        // Called after both visuals are assigned, so that the empty one starts out shown and the
        // full one hidden.
        t.SetFilled(false);
        return t;
    }
    static bool Shown(const Ref<GameObject>& o) { return o->ActiveSelf(); }
    // World position expected for the origin of a carried object with a centred pivot: half a
    // block up from the block's centre to its top, then 8 for half the object's height.
    Vec3 TopOf(const BodyBlock& b) const {
        return b.transform().Position() + Vec3{0, kBlock / 2 + 8, 0};
    }
    AudioCue* pickupCue = nullptr;
    AudioCue* dropCue = nullptr;
};

} // namespace

TEST_F(Carry, TouchingBlockPicksUpOnceWithSoundAndADropAndRepickIsSilent) {
    // At 0.6 of a cell the object's origin lies outside the root block, whose edge is at 0.5, but
    // its trigger still reaches into the block.
    Carryable& cake = Loose({0.6f, 0});
    Frames(2);
    ASSERT_EQ(root->GetCarryable(), &cake);
    EXPECT_TRUE(cake.IsCarrying());
    EXPECT_EQ(cake.transform().Parent(), &root->transform());
    ExpectNearXY(cake.transform().Position(), TopOf(*root), 0.05f);
    EXPECT_FALSE(cake.m_triggerCollision->Enabled());
    // The removal of the object's own rigid body is checked one frame after the pickup, which
    // leaves room for it to be deferred.
    Frames(1);
    EXPECT_EQ(cake.GetComponent<Rigidbody2D>(), nullptr) << "its own body is gone";
    EXPECT_EQ(Plays("PickUp"), 1);

    root->DropCarrying();
    EXPECT_FALSE(root->IsCarrying());
    EXPECT_EQ(cake.transform().Parent(), nullptr);
    EXPECT_TRUE(cake.m_triggerCollision->Enabled());
    // No frame runs between the drop and this call, so the pickup comes from the call and not from
    // a new contact.
    root->StartCarrying(cake);
    EXPECT_EQ(root->GetCarryable(), &cake);
    EXPECT_EQ(Plays("PickUp"), 1) << "only the first pickup of an object sounds";
}

// The level's objects stand on their origin (sprite pivot at the bottom, collider above it);
// a centred one has its origin in the middle. Either way sprite and collider rest on the block.
TEST_F(Carry, ACarriedObjectRestsOnTheBlockTopWhereverItsPivotIs) {
    struct Case {
        float pivotY;
        float colliderOffsetY;
    };
    // Each case moves the pivot and the collider together. With pivot 0 the origin is at the
    // object's bottom, so the collider's centre sits 8 above it; with pivot 1 the origin is at the
    // top and the centre 8 below.
    for (const Case c : {Case{0.5f, 0}, Case{0, 8}, Case{1, -8}}) {
        SCOPED_TRACE(c.pivotY);
        Carryable& cake = Loose({4, 4});
        auto* look = cake.GetComponentInChildren<SpriteRenderer>();
        // The pivot is changed on a copy of the frame, so other holders of the original frame are
        // unaffected.
        auto frame = std::make_shared<SpriteFrame>(*look->GetSprite().Frame());
        frame->pivot = {0.5f, c.pivotY};
        look->SetSprite(Sprite(std::move(frame)));
        auto* solid = cake.GetComponent<BoxCollider2D>();
        solid->SetOffset({0, c.colliderOffsetY});
        Frames(1);
        root->StartCarrying(cake);
        const float top = root->transform().Position().y + kBlock / 2;
        EXPECT_NEAR(look->Bounds().y, top, 0.05f) << "sprite bottom on the block's top";
        // For a collider 16 high with offset 8 this is y + 8 - 8 = y: the object's origin itself
        // has to lie on the block's top.
        const float colliderBottom =
            cake.transform().Position().y + solid->Offset().y - solid->Size().y / 2;
        EXPECT_NEAR(colliderBottom, top, 0.05f);
        // The root block has to be free again before the next case hands it a new object.
        root->DropCarrying();
        scene.Destroy(cake.gameObject());
        Frames(1);
    }
}

TEST_F(Carry, TheObjectGoesToTheTopOfTheUpwardRunUnlessABlockThereCarries) {
    ASSERT_TRUE(body->Expand(D::Up));
    BodyBlock* top = Chain()[1];
    Carryable& first = Loose({0.6f, 0}); // touches the lower block only
    Frames(2);
    EXPECT_EQ(top->GetCarryable(), &first);
    EXPECT_FALSE(root->IsCarrying());
    ExpectNearXY(first.transform().Position(), TopOf(*top), 0.05f);

    // Placed on the other side of the root block, clear of the first object. The root itself is
    // empty, but the top of its upward run is taken, so the pickup is refused.
    Carryable& second = Loose({-0.6f, 0});
    Frames(3);
    EXPECT_FALSE(second.IsCarrying()) << "the block above already carries";
    EXPECT_EQ(top->GetCarryable(), &first);
}

TEST_F(Carry, RemovingACarryingBlockHandsTheObjectDownOrReleasesIt) {
    ASSERT_TRUE(body->Expand(D::Up));
    BodyBlock* top = Chain()[1];
    Carryable& cake = Loose({4, 4});
    Frames(1);
    top->StartCarrying(cake);
    // The object is handed down within the call itself: the checks on the root block follow
    // without a frame in between.
    ASSERT_TRUE(body->Contract(top));
    EXPECT_EQ(root->GetCarryable(), &cake);
    EXPECT_EQ(root->GetSibling(D::Up), nullptr);
    ExpectNearXY(cake.transform().Position(), TopOf(*root), 0.05f);
    Frames(1);

    // Sideways there is no block below: the object is released where it is.
    ASSERT_TRUE(body->Expand(D::Right));
    BodyBlock* side = Chain()[1];
    // The root block took the object over above, so it has to let go before the side block can
    // carry the same one.
    root->DropCarrying();
    side->StartCarrying(cake);
    const Vec3 at = cake.transform().Position();
    ASSERT_TRUE(body->Contract(side));
    EXPECT_FALSE(side->IsCarrying() && cake.IsCarrying());
    EXPECT_EQ(cake.transform().Parent(), nullptr);
    ExpectNearXY(cake.transform().Position(), at, 0.05f);
}

TEST_F(Carry, ADroppedObjectFallsStraightDownWithoutTurning) {
    Carryable& cake = Loose({4, 4});
    Frames(1);
    root->StartCarrying(cake);
    Frames(1);
    root->DropCarrying();
    // The character walks off, so the block does not pick the object up again.
    player->transform().SetPosition(origin + Vec3{6 * kBlock, 0, 0});
    const Vec3 at = cake.transform().Position();
    // The pickup removed the object's rigid body, so a drop has to leave it with one again.
    // Freezing x and rotation leaves only the vertical movement free.
    Rigidbody2D* dropped = cake.GetRigidBody();
    ASSERT_NE(dropped, nullptr);
    EXPECT_EQ(dropped->Constraints(), kFreezePositionX | kFreezeRotation);
    // A ledge that holds only a corner of it: a free body would tip over its edge.
    GameObject& ledge = scene.CreateObject("Ledge");
    ledge.SetLayer(8);
    // The ledge's centre is half a block plus 4 to the left, which puts its right edge 4 left of
    // the object's origin. The origin therefore hangs over empty space.
    ledge.transform().SetPosition({at.x - 4 - kBlock / 2, at.y - 2 * kBlock, 0});
    ledge.AddComponent<BoxCollider2D>().SetSize({kBlock, kBlock});
    Frames(1);
    // A sideways push that would carry the object off if x were not frozen. After 60 frames x may
    // differ by at most 0.05.
    dropped->SetVelocity({50, 0});
    Frames(60);
    EXPECT_FALSE(cake.IsCarrying());
    EXPECT_NEAR(cake.transform().Position().x, at.x, 0.05f);
    // The ledge's centre is two blocks below the drop point, its top half a block higher, and the
    // object's origin 8 above that.
    EXPECT_NEAR(cake.transform().Position().y, at.y - 2 * kBlock + kBlock / 2 + 8, 1.0f)
        << "it came to rest on the ledge";
    EXPECT_NEAR(cake.transform().Rotation(), 0, 1e-3f);
}

TEST_F(Carry, AMatchingObjectFillsATargetAndAWrongOneStaysCarried) {
    CarryTarget& pie = Target({0, 0}, "Pie");
    Frames(1);
    EXPECT_FALSE(pie.IsFilled());
    EXPECT_TRUE(Shown(pie.m_emptyVisual));
    EXPECT_FALSE(Shown(pie.m_filledVisual));

    Carryable& cake = Loose({4, 4}, "Cake");
    Frames(1);
    root->StartCarrying(cake);
    // Several frames of contact, so that a repeated touch with the wrong type is covered as well
    // as the first.
    Frames(5);
    EXPECT_FALSE(pie.IsFilled()) << "type ids must match";
    EXPECT_EQ(root->GetCarryable(), &cake);

    // This target shares the cell with the unfilled one, so the type id alone decides which of the
    // two takes the object.
    CarryTarget& plate = Target({0, 0}, "Cake");
    Frames(2);
    EXPECT_TRUE(plate.IsFilled());
    EXPECT_FALSE(Shown(plate.m_emptyVisual));
    EXPECT_TRUE(Shown(plate.m_filledVisual));
    EXPECT_FALSE(root->IsCarrying());
    EXPECT_EQ(Plays("Drop"), 1);
    EXPECT_FALSE(pie.IsFilled());
    Frames(5);
    EXPECT_EQ(Plays("Drop"), 1) << "further contacts change nothing";
}

TEST_F(Carry, ATargetBelowTheTilePaletteCountsAsFilled) {
    GameObject& palette = scene.CreateObject("Tile Palette");
    // The helper ends with SetFilled(false), yet IsFilled answers true below this parent, while
    // the visuals still show the empty state.
    CarryTarget& target = Target({6, 6}, "Cake", &palette);
    EXPECT_TRUE(target.IsFilled());
    EXPECT_TRUE(Shown(target.m_emptyVisual)) << "it never received an object";
}

TEST_F(Carry, OneObjectFillsOneTargetEvenWhenTwoTouchTheBlock) {
    CarryTarget& first = Target({0, 0}, "Cake");
    CarryTarget& second = Target({0, 0}, "Cake");
    Carryable& cake = Loose({4, 4});
    Frames(1);
    root->StartCarrying(cake);
    Frames(3);
    // Exactly one of the two must be filled; which one is left open, since both overlap the block
    // in the same cell.
    EXPECT_NE(first.IsFilled(), second.IsFilled()) << "the object is consumed by the first";
    EXPECT_EQ(Plays("Drop"), 1);
}
