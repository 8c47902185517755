/*
 * Tests sequences, coroutines that a component starts and the engine resumes as frames run. Each
 * test starts some on the host, steps frames by hand and compares the log, whose order shows when
 * each one resumed. They cover the kinds of wait, nesting, waiting on a handle, and stopping. The
 * last fixture arranges the scheduler's slots so that a waiting sequence sits above the one it
 * waits for.
 */
#include "platform/time/Sequence.h"
#include "support/EngineFixture.h"

#include <gmock/gmock.h>

#include <algorithm>

using namespace sl;
using sl::test::EngineFixture;
using testing::ElementsAre;

namespace {

class Sequences : public EngineFixture {
protected:
    std::vector<std::string> log;

    // The name is taken by value so that the coroutine keeps its own copy; a reference could
    // dangle once the first wait hands control back.
    Sequence Steps(std::string name, int frames) {
        log.push_back(name + ":begin");
        for (int i = 0; i < frames; ++i)
            co_await WaitForEndOfFrame{};
        log.push_back(name + ":end");
    }
    Sequence Seconds(float seconds) {
        co_await WaitForSeconds{seconds};
        // The frame count is read on resuming, so the entry tells in which frame the wait ended.
        log.push_back("after " + std::to_string(Time::frameCount()));
    }
};

} // namespace

TEST_F(Sequences, FirstStepRunsInsideStart) {
    const SequenceHandle h = host.StartSequence(Steps("a", 1));
    EXPECT_THAT(log, ElementsAre("a:begin"));
    EXPECT_TRUE(h.IsRunning());
    Frames(1);
    EXPECT_THAT(log, ElementsAre("a:begin", "a:end"));
    EXPECT_FALSE(h.IsRunning());
}

TEST_F(Sequences, ASequenceThatNeverWaitsEndsAtOnce) {
    EXPECT_FALSE(host.StartSequence(Steps("a", 0)).IsRunning());
    EXPECT_THAT(log, ElementsAre("a:begin", "a:end"));
}

TEST_F(Sequences, SecondsCountScaledTime) {
    host.StartSequence(Seconds(0.1f)); // 6 frames of 1/60
    Frames(5);
    EXPECT_TRUE(log.empty());
    Frames(1);
    EXPECT_THAT(log, ElementsAre("after 6"));

    log.clear();
    // Each frame now adds 1/120 s of scaled time, so 0.1 s takes 12 frames: 7 to 18.
    engine.GetClock().SetTimeScale(0.5f);
    host.StartSequence(Seconds(0.1f));
    Frames(11);
    EXPECT_TRUE(log.empty()) << "half speed doubles the wait";
    Frames(1);
    EXPECT_THAT(log, ElementsAre("after 18"));
}

TEST_F(Sequences, FixedStepWaitsForThePhysicsStep) {
    // A coroutine lambda reaches its captures through the closure object, so the closure is kept
    // in a variable that outlives the last resume.
    auto body = [&]() -> Sequence {
        co_await WaitForFixedUpdate{};
        log.push_back("step " + std::to_string(Time::frameCount()));
    };
    host.StartSequence(body());
    Frames(1, kFrame / 2); // too short for a physics step
    EXPECT_TRUE(log.empty());
    // The two half frames add up to 1/60 s, enough for a physics step in frame 2.
    Frames(1, kFrame / 2);
    EXPECT_THAT(log, ElementsAre("step 2"));
}

TEST_F(Sequences, ConditionIsTestedEachFrame) {
    bool open = false;
    auto body = [&]() -> Sequence {
        auto isOpen = [&] { return open; };
        co_await WaitUntil{isOpen};
        log.push_back("opened");
    };
    host.StartSequence(body());
    Frames(3);
    EXPECT_TRUE(log.empty());
    open = true;
    Frames(1);
    EXPECT_THAT(log, ElementsAre("opened"));
}

TEST_F(Sequences, WaitingOnAnotherSequenceResumesWhenItEnds) {
    const SequenceHandle inner = host.StartSequence(Steps("inner", 2));
    auto outer = [&](SequenceHandle h) -> Sequence {
        co_await h;
        log.push_back("outer");
    };
    host.StartSequence(outer(inner));
    // The inner sequence ends in frame 2 and the outer one must resume in that same frame, not one
    // later.
    Frames(2);
    EXPECT_THAT(log, ElementsAre("inner:begin", "inner:end", "outer"));
}

TEST_F(Sequences, NestedSequencesRunInOrderAndEndWithTheirParent) {
    auto outer = [&]() -> Sequence {
        co_await Steps("first", 1);
        co_await Steps("second", 3);
        log.push_back("outer:end");
    };
    const SequenceHandle h = host.StartSequence(outer());
    // Two frames see the first child out and the second begun with waits still left, so the stop
    // catches the parent while its child is suspended.
    Frames(2);
    EXPECT_THAT(log, ElementsAre("first:begin", "first:end", "second:begin"));
    host.StopSequence(h);
    Frames(5);
    EXPECT_EQ(log.back(), "second:begin") << "the nested sequence died with its parent";
    EXPECT_EQ(engine.GetScheduler().RunningCount(), 0u);
}

TEST_F(Sequences, ChildrenThatEndAtOnceDoNotGrowTheStack) {
    int count = 0;
    auto leaf = [&]() -> Sequence {
        ++count;
        co_return;
    };
    auto many = [&]() -> Sequence {
        // If each finished child resumed its parent through a nested call, 200000 rounds would
        // pile up that many calls.
        for (int i = 0; i < 200000; ++i)
            co_await leaf();
    };
    host.StartSequence(many());
    // No frame has run: the whole loop finishes inside StartSequence.
    EXPECT_EQ(count, 200000);
}

TEST_F(Sequences, RunWhileDisabledAndEndWithTheirObject) {
    const SequenceHandle h = host.StartSequence(Steps("a", 100));
    host.SetEnabled(false);
    Frames(1);
    EXPECT_TRUE(h.IsRunning()) << "disabling does not stop a sequence";
    scene.Destroy(hostObject);
    // Destroy takes effect in the next frame, so the sequence still counts as running here.
    EXPECT_TRUE(h.IsRunning());
    Frames(1);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(engine.GetScheduler().RunningCount(), 0u);
}

TEST_F(Sequences, StoppingItselfEndsAtTheNextWait) {
    SequenceHandle self;
    auto body = [&]() -> Sequence {
        // This first step runs inside StartSequence, so the stop comes from within the running
        // sequence, before `self` is assigned.
        host.StopAllSequences();
        log.push_back("still running this step");
        co_await WaitForEndOfFrame{};
        log.push_back("never");
    };
    self = host.StartSequence(body());
    Frames(2);
    EXPECT_THAT(log, ElementsAre("still running this step"));
    EXPECT_FALSE(self.IsRunning());
}

// Stopping everything a component owns must stop a parent before its nested child's end can
// resume it, and likewise a sequence waiting on another one's handle, whatever slots they
// hold. Fillers are started and stopped first so that the free slots hand the child (and
// the awaited sequence) a lower slot than the one waiting on it.
class StoppingTogether : public Sequences {
protected:
    // Frees four slots so that the next four sequences get them from the highest down.
    void FreeSlotsHighestFirst() {
        std::vector<SequenceHandle> fillers;
        for (int i = 0; i < 4; ++i)
            fillers.push_back(host.StartSequence(Steps("fill", 1)));
        // Stopping in rising order frees the highest slot last, and the slot freed last is reused
        // first: 0, 1, 2, 3 come back as 3, 2, 1, 0.
        std::sort(fillers.begin(), fillers.end(),
                  [](const auto& a, const auto& b) { return a.Slot() < b.Slot(); });
        for (const SequenceHandle& h : fillers)
            host.StopSequence(h);
        // Drops the fillers' begin lines, so the log holds just the sequences under test.
        log.clear();
    }
    Sequence Parent() {
        co_await Steps("child", 5);
        log.push_back("parent after child");
    }
    // The awaited sequence is started from within the waiter, which already has its slot, so it
    // gets the next lower one. The pointer lets the test see the handle too.
    Sequence Waiter(SequenceHandle* target) {
        *target = host.StartSequence(Steps("awaited", 5));
        co_await *target;
        log.push_back("waiter after awaited");
    }
};

TEST_F(StoppingTogether, NoCodeAfterAnAwaitRunsOnceItsOwnerStopsOrGoes) {
    // Destroying comes second because the host is gone after it.
    for (const bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroying the object" : "StopAllSequences");
        FreeSlotsHighestFirst();
        SequenceHandle awaited;
        // With slots 0 to 3 free, the parent takes 3, its child 2, the waiter 1 and the awaited
        // sequence 0.
        const SequenceHandle parent = host.StartSequence(Parent());
        const SequenceHandle waiter = host.StartSequence(Waiter(&awaited));
        ASSERT_TRUE(parent.IsRunning() && waiter.IsRunning() && awaited.IsRunning());
        // In any other slot order the checks below could pass without trying the risky case, so
        // the test stops here instead.
        ASSERT_LT(awaited.Slot(), waiter.Slot());
        ASSERT_LT(waiter.Slot(), parent.Slot());
        if (destroy) {
            scene.Destroy(hostObject);
            Frames(1);
        } else {
            host.StopAllSequences();
        }
        EXPECT_THAT(log, ElementsAre("child:begin", "awaited:begin"));
        EXPECT_FALSE(parent.IsRunning());
        EXPECT_FALSE(waiter.IsRunning());
        EXPECT_EQ(engine.GetScheduler().RunningCount(), 0u);
        // Six frames outlast the five waits, so a child or awaited sequence that survived would
        // log its end.
        Frames(6);
        EXPECT_THAT(log, ElementsAre("child:begin", "awaited:begin"));
    }
}
