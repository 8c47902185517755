/*
 * Checks that a running average gives 0 before its first value and the mean of its values
 * afterwards.
 */
#include "core/RunningAverage.h"

#include <gtest/gtest.h>

using namespace sl;

namespace {

TEST(RunningAverage, MeanOfTheStream) {
    RunningAverage fresh;
    EXPECT_EQ(fresh.GetAverage(), 0);
    fresh.AddValue(4);
    EXPECT_FLOAT_EQ(fresh.GetAverage(), 4);

    RunningAverage seeded;
    seeded.SetAverage(10);
    seeded.AddValue(20);
    EXPECT_FLOAT_EQ(seeded.GetAverage(), 15);

    RunningAverage many;
    for (int v : {1, 2, 3, 4, -10})
        many.AddValue(v);
    EXPECT_FLOAT_EQ(many.GetAverage(), 0);
}

TEST(RunningAverage, SetAverageRestartsAsOneValue) {
    RunningAverage avg;
    for (int i = 0; i < 10; ++i)
        avg.AddValue(100);
    avg.SetAverage(2);
    EXPECT_FLOAT_EQ(avg.GetAverage(), 2);
    // The ten samples of 100 no longer count: the 2 stands for one value, so the mean is (2 + 4) /
    // 2 = 3.
    avg.AddValue(4);
    EXPECT_FLOAT_EQ(avg.GetAverage(), 3);
}

} // namespace
