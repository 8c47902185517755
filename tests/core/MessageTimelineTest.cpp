/*
 * Drives a MessageTimeline by hand: each test adds payloads with a delay and a callback, moves the
 * clock frame by frame and calls Update, which delivers what is due. Time passes only through
 * Frame, so delivery happens at exactly known moments. Further tests change the timeline from
 * inside a callback and carry a record across a scene load.
 */
#include "core/MessageTimeline.h"

#include "platform/time/Clock.h"
#include "support/ClockScope.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace sl;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

class MessageTimelineTest : public testing::Test {
protected:
    Clock clock;
    // Makes the clock above the current one for the timeline, so it has to be declared after it.
    sl::test::ClockScope current{clock};
    MessageTimeline<std::string> timeline;
    std::vector<std::string> delivered;

    DelegateMsg<std::string> Record() {
        return [this](std::string s) { delivered.push_back(std::move(s)); };
    }
    // The step of 0.25 is exact in binary, so sums such as 0.5 hit a due time without rounding
    // error.
    void Frame(double dt = 0.25) { clock.BeginFrame(dt); }
};

TEST_F(MessageTimelineTest, DueRecordsAreDeliveredOnceOldestFirst) {
    timeline.Add("slow", 0.2f, Record());
    timeline.Add("quick", 0.1f, Record());
    timeline.Add("later", 0.5f, Record());
    timeline.Update();
    EXPECT_THAT(delivered, IsEmpty()) << "nothing is due yet";
    Frame();
    timeline.Update();
    // Both are due at 0.25, and they arrive in the order they were added, although "quick" was due
    // earlier.
    EXPECT_THAT(delivered, ElementsAre("slow", "quick"));
    Frame(); // 0.5: due at exactly now
    timeline.Update();
    EXPECT_THAT(delivered, ElementsAre("slow", "quick", "later"));
    timeline.Update();
    Frame();
    timeline.Update();
    EXPECT_EQ(delivered.size(), 3u);
    EXPECT_EQ(timeline.Count(), 0);
}

TEST_F(MessageTimelineTest, ARecordAddedByACallbackIsNeitherLostNorRepeated) {
    timeline.Add("first", 0.1f, [this](std::string s) {
        delivered.push_back(s);
        // With a delay of 0 this record is due at once and is delivered by the Update already
        // running, after "second".
        timeline.Add("added", 0, Record());
        timeline.Add("added-later", 1, Record());
    });
    timeline.Add("second", 0.1f, Record());
    timeline.Add("pending", 5, Record());
    Frame();
    timeline.Update();
    EXPECT_THAT(delivered, ElementsAre("first", "second", "added"));
    EXPECT_EQ(timeline.Count(), 2);
    // Five frames bring the clock to 1.5, past 1.25 where "added-later" is due but short of 5.25
    // for "pending".
    for (int i = 0; i < 5; ++i) {
        Frame();
        timeline.Update();
    }
    EXPECT_THAT(delivered, ElementsAre("first", "second", "added", "added-later"));
    EXPECT_EQ(timeline.Count(), 1);
}

TEST_F(MessageTimelineTest, UpdateFromInsideACallbackDeliversNothingTwice) {
    timeline.Add("outer", 0, [this](std::string s) {
        delivered.push_back(s);
        // A record must count as delivered before its callback runs; otherwise this inner Update
        // would call the same callback again without end.
        timeline.Update();
    });
    timeline.Add("other", 0, Record());
    timeline.Update();
    EXPECT_THAT(delivered, ElementsAre("outer", "other"));
    timeline.Update();
    EXPECT_EQ(delivered.size(), 2u);
}

TEST_F(MessageTimelineTest, DueTimesStayOnTheLevelClockAcrossASceneLoad) {
    Frame();                                 // 0.25 since load
    timeline.Add("carried", 1.0f, Record()); // due at 1.25 on the level clock
    Frame();
    // The level clock restarts at 0 while the due time stays 1.25, so the record waits for the
    // fifth frame of the new scene.
    clock.OnSceneLoaded();
    for (int i = 0; i < 4; ++i) {
        Frame();
        timeline.Update();
    }
    EXPECT_THAT(delivered, IsEmpty()) << "1.0 into the new scene";
    Frame();
    timeline.Update();
    EXPECT_THAT(delivered, ElementsAre("carried"));
}

TEST_F(MessageTimelineTest, PayloadReachesTheCallback) {
    MessageTimeline<int> numbers;
    std::vector<int> got;
    numbers.Add(41, 0, [&](int v) { got.push_back(v + 1); });
    numbers.Add(7, 0, {}); // an empty callback is dropped quietly
    numbers.Update();
    EXPECT_THAT(got, ElementsAre(42));
    EXPECT_EQ(numbers.Count(), 0);
}

} // namespace
