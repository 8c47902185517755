#include "platform/app/Random.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

using namespace sl;

TEST(Random, ASeedGivesTheSameNumbersEveryTime) {
    auto draw = [] {
        std::vector<uint32_t> v;
        for (int i = 0; i < 8; ++i) v.push_back(Random::NextU32());
        return v;
    };
    Random::Seed(42);
    const auto a = draw();
    Random::Seed(42);
    EXPECT_EQ(draw(), a);
    Random::Seed(43);
    EXPECT_NE(draw(), a);
}

TEST(Random, IntegersCoverBothEnds) {
    Random::Seed(1);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int v = Random::UpTo(3);
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 3);
        seen.insert(v);
    }
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3}));
    EXPECT_EQ(Random::UpTo(0), 0);
    EXPECT_EQ(Random::UpTo(-5), 0);
}

TEST(Random, FloatsStayInTheirRangeInEitherOrder) {
    Random::Seed(2);
    for (int i = 0; i < 2000; ++i) {
        const float v = Random::Range(2, 5);
        ASSERT_GE(v, 2);
        ASSERT_LE(v, 5);
        const float w = Random::Range(1, -1);
        ASSERT_GE(w, -1);
        ASSERT_LE(w, 1);
    }
    EXPECT_EQ(Random::Range(3, 3), 3);
}
