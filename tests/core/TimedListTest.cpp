/*
 * Checks a keyed list whose items carry a remaining time, which updates run down, dropping an item
 * when its time is used up. An item with zero or negative time has no lifetime and stays. Updates
 * take the frame time from the current clock, so the fixture makes its own clock current, and a
 * Frame call must come before the update that is to see it.
 */
#include "core/TimedList.h"

#include "platform/time/Clock.h"
#include "support/ClockScope.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace sl;
using testing::ElementsAre;

namespace {

class TimedListTest : public testing::Test {
protected:
    Clock clock;
    sl::test::ClockScope current{clock};
    void Frame(double dt = 0.2) { clock.BeginFrame(dt); }
};

TEST_F(TimedListTest, ItemsWithoutALifetimeNeverExpire) {
    TimedList<std::string> list;
    list.Add("forever");
    list.Add("zero", 0);
    list.Add("negative", -1);
    list.Add("replaced", 0.1f);
    // Adding the key again replaces its 0.1 with no lifetime rather than keeping the old time, so
    // it outlives the loop.
    list.Add("replaced");
    for (int i = 0; i < 20; ++i) {
        Frame();
        EXPECT_FALSE(list.UpdateReturnModified());
    }
    EXPECT_EQ(list.Count(), 4);
    EXPECT_EQ(list.GetList().at("negative"), -1);
    EXPECT_EQ(list.GetList().at("replaced"), 0);
}

TEST_F(TimedListTest, LifetimeCountsDownBySmoothedFrameTime) {
    TimedList<int> list;
    list.Add(7, 0.5f);
    std::vector<bool> modified;
    std::vector<float> left;
    for (int i = 0; i < 3; ++i) {
        Frame();
        modified.push_back(list.UpdateReturnModified());
        if (list.Contains(7)) left.push_back(list.GetList().at(7));
    }
    // Steps of 0.2 take 0.5 to 0.3, then to 0.1, then below zero, where the item goes.
    EXPECT_THAT(modified, ElementsAre(false, false, true));
    ASSERT_EQ(left.size(), 2u);
    EXPECT_NEAR(left[0], 0.3f, 1e-5);
    EXPECT_NEAR(left[1], 0.1f, 1e-5);
    EXPECT_TRUE(list.Empty());

    // Frames of 0.1 then 0.3: the smoothed time is their mean, 0.2.
    list.Add(8, 1.0f);
    Clock fresh;
    // The newer scope makes the fresh clock current, so its two frames alone set the smoothed
    // time.
    const sl::test::ClockScope freshCurrent{fresh};
    fresh.BeginFrame(0.1);
    fresh.BeginFrame(0.3);
    ASSERT_NEAR(Time::deltaTime(), 0.3f, 1e-6);
    list.Update();
    EXPECT_NEAR(list.GetList().at(8), 0.8f, 1e-5);
}

TEST_F(TimedListTest, AddAdditive) {
    TimedList<int> list;
    list.Add(1);
    list.AddAdditive(1, 1.0f); // now it expires
    list.Add(2, -1);
    list.AddAdditive(2, 0.5f); // -0.5: still never expires
    list.AddAdditive(3, 0.3f); // not stored yet: stored with 0.3
    list.AddAdditive(3, 0.3f);
    EXPECT_EQ(list.GetList().at(1), 1.0f);
    EXPECT_EQ(list.GetList().at(2), -0.5f);
    EXPECT_FLOAT_EQ(list.GetList().at(3), 0.6f);

    std::optional<std::vector<int>> removed;
    std::vector<std::vector<int>> expiries;
    for (int i = 0; i < 10; ++i) {
        Frame();
        list.Update(removed);
        if (removed) expiries.push_back(*removed);
    }
    // Key 3 has 0.6 and key 1 has 1.0, so at 0.2 a frame they run out in different updates, 3
    // first.
    EXPECT_THAT(expiries, ElementsAre(ElementsAre(3), ElementsAre(1)));
    EXPECT_THAT(list.GetList(), ElementsAre(testing::Pair(2, -0.5f)));
}

TEST_F(TimedListTest, UpdateResultsAndTheRemovedList) {
    TimedList<int> empty;
    Frame();
    EXPECT_FALSE(empty.Update());
    EXPECT_FALSE(empty.UpdateReturnModified());

    TimedList<int> list;
    list.Add(5, 0.1f);
    list.Add(1, 0.15f);
    list.Add(3, 10);
    // The stale 99 shows that the update replaces what the vector held.
    std::optional<std::vector<int>> removed = std::vector<int>{99};
    list.Add(9, 1);
    // An item taken out by hand is not reported as expired.
    list.Remove(9);
    EXPECT_TRUE(list.Update(removed));
    EXPECT_THAT(removed, testing::Optional(ElementsAre(1, 5))) << "walk order of the keys";

    // The result tells whether items are left, not whether one expired: key 3 remains here, and
    // with it gone the last update returns false.
    EXPECT_TRUE(list.Update(removed));
    EXPECT_FALSE(removed.has_value()) << "reset when nothing expires";

    list.Add(4, 0.01f);
    list.Remove(3);
    EXPECT_FALSE(list.Update(removed));
    EXPECT_THAT(removed, testing::Optional(ElementsAre(4)));
}

TEST_F(TimedListTest, MembershipOperations) {
    TimedList<std::string> list;
    list.Add("a", 1);
    list.Add("b");
    EXPECT_TRUE(list.Contains("a"));
    EXPECT_TRUE(list.Remove("a"));
    EXPECT_FALSE(list.Remove("a"));
    EXPECT_FALSE(list.Contains("a"));
    EXPECT_EQ(list.Count(), 1);
    list.Clear();
    EXPECT_TRUE(list.Empty());
    Frame();
    EXPECT_FALSE(list.Update()) << "a cleared list walks nothing";
}

} // namespace
