// Trigger events: enter once when a collider starts touching a trigger area, stay once per
// later step while it touches, on both objects, each told the other collider.

#include "physics/PhysicsFixture.h"

#include <gmock/gmock.h>

using namespace sl;
using sl::test::kBlock;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

namespace {

// Writes each event as "own object, event, other object", so the order of the lines is the order
// of the calls. `log` must be set before the first event, since Note() uses it without a check.
class TriggerLog : public Behaviour {
    SL_COMPONENT(TriggerLog, Behaviour)
public:
    std::vector<std::string>* log = nullptr;
    void OnTriggerEnter(Collider2D& other) override { Note("enter", other); }
    void OnTriggerStay(Collider2D& other) override { Note("stay", other); }

private:
    void Note(const char* what, Collider2D& other) {
        log->push_back(gameObject().Name() + " " + what + " " + other.gameObject().Name());
    }
};

// No trigger handler of its own.
class Quiet : public Behaviour {
    SL_COMPONENT(Quiet, Behaviour)
public:
    std::vector<std::string>* log = nullptr;
};

// A subclass that does not declare itself: its class's record says it has no handler.
class UndeclaredEnter : public Quiet {
public:
    void OnTriggerEnter(Collider2D&) override { log->push_back("undeclared enter"); }
};

// Declared, with the handlers it inherits.
class InheritedLog : public TriggerLog {
    SL_COMPONENT(InheritedLog, TriggerLog)
};

// Destroys the object it meets.
class Remover : public Behaviour {
    SL_COMPONENT(Remover, Behaviour)
public:
    Scene* scene = nullptr;
    void OnTriggerEnter(Collider2D& other) override { scene->Destroy(other.gameObject()); }
};

// Both boxes are 32 units wide, so they overlap while the mover's x is between -32 and 32; it
// starts at -96, well clear. The area has no body of its own, which makes it static, and the mover
// has no gravity, so it stays where it is put.
class Triggers : public sl::test::PhysicsTest {
protected:
    std::vector<std::string> log;
    GameObject& area = Object("Area", {0, 0}, nullptr, 11);
    // Made before the mover's box, and the expected lists name the area first. Against the later
    // Watcher and Remover the mover's box is the older one, and its line comes first.
    BoxCollider2D& areaBox = Box(area, {kBlock, kBlock}, true);
    Rigidbody2D& mover = Crate("Mover", {-3 * kBlock, 0}, 9);

    Triggers() {
        mover.SetGravityScale(0);
        Listen(area);
        Listen(mover.gameObject());
    }
    void Listen(GameObject& o) { o.AddComponent<TriggerLog>().log = &log; }
    // Hands over the lines since the last call and empties the log, so each check sees only its
    // own steps. A bare call throws away the events of the setup.
    std::vector<std::string> Take() { return std::exchange(log, {}); }
    void PlaceMover(float x) {
        mover.gameObject().transform().SetPosition({x, 0, 0});
        // Without this, speed left from earlier steps would carry the mover on from x.
        mover.SetVelocity({0, 0});
    }
};

} // namespace

TEST_F(Triggers, EnterOnceThenStayEachStepOnBothSides) {
    Steps(2);
    EXPECT_THAT(Take(), IsEmpty());
    PlaceMover(10);
    Steps(1);
    EXPECT_THAT(Take(), ElementsAre("Area enter Mover", "Mover enter Area"));
    Steps(3);
    EXPECT_THAT(Take(), ElementsAre("Area stay Mover", "Mover stay Area", "Area stay Mover",
                                    "Mover stay Area", "Area stay Mover", "Mover stay Area"));
}

TEST_F(Triggers, LeavingEndsStaysAndComingBackEntersAgain) {
    PlaceMover(10);
    Steps(2);
    Take();
    PlaceMover(3 * kBlock);
    Steps(3);
    // Leaving is silent: the stays just stop, and no other line marks the end.
    EXPECT_THAT(Take(), IsEmpty());
    PlaceMover(-10);
    Steps(1);
    EXPECT_THAT(Take(), ElementsAre("Area enter Mover", "Mover enter Area"));
}

TEST_F(Triggers, EachColliderOfABodyEntersOnItsOwn) {
    // Its box belongs to the mover's body, but the object has no TriggerLog, so its contacts show
    // only in the area's lines. Its bottom is at 48 - 16 = 32, above the area's top at 16.
    GameObject& second = Object("Second", {-3 * kBlock, 1.5f * kBlock}, &mover.gameObject(), 9);
    Box(second);
    mover.SetVelocity({120, 0});
    std::vector<std::string> enters;
    // 120 units a second for 1.5 seconds takes the mover from -96 to 84, in at one side of the
    // area and out at the other.
    for (int i = 0; i < 90; ++i) {
        Steps(1);
        for (const std::string& line : Take())
            if (line.find("Area enter") == 0) enters.push_back(line);
    }
    EXPECT_THAT(enters, ElementsAre("Area enter Mover")) << "the upper box passes above the area";
    second.transform().SetLocalPosition({0, 0, 0});
    // One step with both boxes outside, so that the next placement brings them in together as two
    // new contacts.
    PlaceMover(3 * kBlock);
    Steps(1);
    PlaceMover(0);
    Steps(1);
    EXPECT_THAT(Take(), ElementsAre("Area enter Mover", "Mover enter Area", "Area enter Second"));
}

TEST_F(Triggers, DisabledOrDestroyedColliderEndsTheContactQuietly) {
    PlaceMover(0);
    Steps(2);
    Take();
    areaBox.SetEnabled(false);
    Steps(2);
    EXPECT_THAT(Take(), IsEmpty());
    areaBox.SetEnabled(true);
    Steps(1);
    EXPECT_THAT(Take(), UnorderedElementsAre("Area enter Mover", "Mover enter Area"));

    // The mover is destroyed but not yet flushed, and the events must already stop; the second
    // check covers the step after the flush.
    scene.Destroy(mover.gameObject());
    Steps(1);
    EXPECT_THAT(Take(), IsEmpty());
    scene.FlushDestroyed();
    Steps(1);
    EXPECT_THAT(Take(), IsEmpty());
}

TEST_F(Triggers, RebuildingTheShapeOrChangingTheBodyKeepsTheContact) {
    // The area rides on a body of its own (a loose carryable's trigger), so a kinematic mover
    // still meets it.
    area.AddComponent<Rigidbody2D>().SetGravityScale(0);
    PlaceMover(0);
    Steps(2);
    Take();
    // Each change of type gets a step of its own, so a contact dropped by either one would show as
    // a second enter.
    mover.SetBodyType(RigidbodyType2D::Kinematic);
    Steps(1);
    mover.SetBodyType(RigidbodyType2D::Dynamic);
    Steps(1);
    // Carried: the mover's collider moves into another body without leaving the area.
    Rigidbody2D& carrier = Crate("Carrier", {0, -2 * kBlock});
    // The carrier's box ends at y = -48, below the area's bottom at -16, so it adds no lines of
    // its own.
    carrier.SetGravityScale(0);
    scene.Destroy(mover);
    // True keeps the world position, so the collider stays at (0, 0). No step runs between losing
    // its own body and joining the carrier, so the contact has to outlive the change of body.
    mover.gameObject().transform().SetParent(&carrier.transform().gameObject().transform(), true);
    Steps(1);
    EXPECT_THAT(Take(), ElementsAre("Area stay Mover", "Mover stay Area", "Area stay Mover",
                                    "Mover stay Area", "Area stay Mover", "Mover stay Area"));
}

TEST_F(Triggers, KinematicBodyDoesNotMeetAStaticArea) {
    // Box2D makes no contact between two bodies when neither is dynamic, so even a full overlap
    // stays silent here.
    mover.SetBodyType(RigidbodyType2D::Kinematic);
    PlaceMover(0);
    Steps(2);
    EXPECT_THAT(Take(), IsEmpty());
}

TEST_F(Triggers, LayersThatDoNotCollideRaiseNoEvents) {
    PhysicsSettings settings;
    settings.SetLayersCollide(9, 11, false);
    // Needs its own scene and world, because the fixture's world took its settings when it was
    // built. Both boxes are left at the default position and overlap fully, so only the layers can
    // keep them quiet.
    Scene other;
    PhysicsWorld separate(other, settings);
    GameObject& a = other.CreateObject("Area");
    a.SetLayer(11);
    auto& box = a.AddComponent<BoxCollider2D>();
    box.SetSize({kBlock, kBlock});
    box.SetIsTrigger(true);
    a.AddComponent<TriggerLog>().log = &log;
    GameObject& m = other.CreateObject("Mover");
    m.SetLayer(9);
    m.AddComponent<BoxCollider2D>().SetSize({kBlock, kBlock});
    m.AddComponent<Rigidbody2D>().SetGravityScale(0);
    separate.FixedStep(sl::test::kStep);
    EXPECT_THAT(Take(), IsEmpty());
}

TEST_F(Triggers, ASleepingBodyThatGrowsABoxIntoAnAreaEntersIt) {
    mover.SetGravityScale(1);
    // The floor's top is at y = -32 and its right end at x = 0, so the mover drops 16 units and
    // comes to rest beside the area, not in it.
    Ground({"#####"}, {-5 * kBlock, -2 * kBlock});
    PlaceMover(-3 * kBlock);
    Steps(300);
    ASSERT_TRUE(mover.IsSleeping());
    Take();
    // The new box lies 96 units to the side of the sleeping body, which has not itself moved, so
    // the added shape alone has to bring about the contact.
    Box(Object("Grown", {0, 0}, &mover.gameObject(), 9)); // over the area
    Steps(1);
    EXPECT_THAT(Take(), testing::Contains("Area enter Grown"));
}

TEST_F(Triggers, EveryBehaviourWithAHandlerHearsItWhileBothObjectsLive) {
    GameObject& watcher = Object("Watcher", {10 * kBlock, 0});
    Box(watcher, {kBlock, kBlock}, true);
    // The four behaviours are called in the order they are added. Quiet has no handler and the
    // last one is disabled, so they leave no lines; UndeclaredEnter has no stay handler, so it is
    // missing from the second step.
    watcher.AddComponent<Quiet>().log = &log;
    watcher.AddComponent<UndeclaredEnter>().log = &log;
    watcher.AddComponent<InheritedLog>().log = &log;
    auto& disabled = watcher.AddComponent<TriggerLog>();
    disabled.log = &log;
    disabled.SetEnabled(false);
    PlaceMover(10 * kBlock);
    Steps(2);
    EXPECT_THAT(Take(),
                ElementsAre("Mover enter Watcher", "undeclared enter", "Watcher enter Mover",
                            "Mover stay Watcher", "Watcher stay Mover"));

    // A handler that destroys the other object: the behaviours after it hear nothing.
    GameObject& remover = Object("Remover", {-10 * kBlock, 0});
    Box(remover, {kBlock, kBlock}, true);
    remover.AddComponent<Remover>().scene = &scene;
    // Added after Remover, so its turn comes when the mover is already destroyed. The mover's own
    // line still appears because its side is told first.
    Listen(remover);
    PlaceMover(-10 * kBlock);
    Steps(1);
    EXPECT_THAT(Take(), ElementsAre("Mover enter Remover"));
}
