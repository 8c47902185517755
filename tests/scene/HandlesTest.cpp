/*
 * Checks that handles to objects and components notice when their target is gone, and that the
 * table behind them is tied to one thread at a time. Destruction has two steps: Destroy marks the
 * target, and FlushDestroyed, standing for the end of the frame, removes it. Handles therefore
 * read present between the two calls and absent afterwards. The last test moves the table between
 * threads with a loan and a claim.
 */
#include "support/Probe.h"

#include <gtest/gtest.h>

#include <thread>

using namespace sl;
using sl::test::Probe;

TEST(Handles, ReadAbsentFromTheEndOfTheFrameOfDestruction) {
    Scene scene;
    GameObject& o = scene.CreateObject("A");
    Probe& p = o.AddComponent<Probe>();
    const Ref<GameObject> obj(o);
    const Ref<Probe> comp(p);
    const Ref<Probe> never;

    scene.Destroy(o);
    EXPECT_TRUE(obj) << "still present until the end of the frame";
    EXPECT_TRUE(comp);
    scene.FlushDestroyed();
    EXPECT_FALSE(obj);
    EXPECT_FALSE(comp);
    EXPECT_EQ(obj, nullptr);
    EXPECT_FALSE(obj.IsEmpty()) << "a destroyed target is not an empty handle";
    EXPECT_TRUE(never.IsEmpty());
}

TEST(Handles, ReusedSlotDoesNotRevive) {
    Scene scene;
    Ref<GameObject> old(scene.CreateObject("Old"));
    // The handle must be dereferenced before the flush, while its target is still there.
    scene.Destroy(*old);
    scene.FlushDestroyed();
    GameObject& fresh = scene.CreateObject("Fresh");
    EXPECT_FALSE(old);
    // The new object may take the freed slot, so a handle has to tell apart two targets that used
    // the same place.
    EXPECT_NE(old, Ref<GameObject>(fresh));
    EXPECT_EQ(Ref<GameObject>(fresh)->Name(), "Fresh");
}

TEST(Handles, DestroyingAParentTakesChildrenAndComponents) {
    Scene scene;
    GameObject& parent = scene.CreateObject("P");
    GameObject& child = scene.CreateObject("C", &parent);
    const Ref<Probe> childProbe(child.AddComponent<Probe>());
    scene.Destroy(parent);
    scene.FlushDestroyed();
    EXPECT_FALSE(childProbe);
    EXPECT_EQ(scene.ObjectCount(), 0u);
}

TEST(Handles, DestroyingOneComponentKeepsTheObject) {
    Scene scene;
    GameObject& o = scene.CreateObject("A");
    const Ref<Probe> p(o.AddComponent<Probe>());
    scene.Destroy(*p);
    EXPECT_EQ(o.GetComponent<Probe>(), p.Get()) << "found until the end of the frame";
    scene.FlushDestroyed();
    EXPECT_EQ(o.GetComponent<Probe>(), nullptr);
    EXPECT_FALSE(p);
    EXPECT_TRUE(Ref<GameObject>(o));
    EXPECT_TRUE(o.Components().empty());
}

// The object table is not shared across threads: a use from a thread it was not lent to
// stops the program with a line naming the fault, and a lent table is claimed and given back.
TEST(ObjectTableDeathTest, IsUsedOnlyByTheThreadThatOwnsIt) {
#ifdef NDEBUG
    // Skipping also returns from the test, so the deliberate misuse below is not run in a build
    // without the check.
    GTEST_SKIP() << "the ownership check is in debug builds";
#endif
    Scene scene;
    const Ref<GameObject> home(scene.CreateObject("Home"));
    // Joining at once keeps the locals captured by reference alive for the whole thread. Each
    // death check runs its statement in a child process, so the parent's table is unaffected.
    auto fromAnotherThread = [&](auto fn) { std::thread(fn).join(); };
    EXPECT_DEATH(fromAnotherThread([&] { (void)home.Get(); }), "does not own it");
    EXPECT_DEATH(fromAnotherThread([] {
                     Scene other;
                     other.CreateObject("Stray");
                 }),
                 "does not own it");
    EXPECT_DEATH(fromAnotherThread([] { const ObjectTableLoan loan; }), "lent by a thread");
    EXPECT_DEATH(fromAnotherThread([] { const ObjectTableClaim claim; }), "claimed while not lent");
    {
        // The table is on loan until this block ends, and until then even the lending thread may
        // not read a handle.
        const ObjectTableLoan loan;
        EXPECT_DEATH((void)home.Get(), "does not own it") << "the lender waits for it back";
        Ref<GameObject> built;
        fromAnotherThread([&] {
            // Declared before the scene so that it is destroyed after it: the thread still holds
            // the table while the scene is torn down.
            const ObjectTableClaim claim;
            Scene staging(Scene::Kind::Inert);
            built = staging.CreateObject("Built");
            EXPECT_TRUE(built);
            staging.Clear();
        });
    }
    EXPECT_TRUE(home) << "taken back";
}
