#include "platform/app/Random.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

using namespace sl;

TEST(Random, ASeedGivesTheSameNumbersEveryTime) {
    auto draw = [] {
        std::vector<uint32_t> v;
        for (int i = 0; i < 8; ++i)
            v.push_back(Random::NextU32());
        return v;
    };
    Random::Seed(42);
    const auto a = draw();
    Random::Seed(42);
    EXPECT_EQ(draw(), a);
    Random::Seed(43);
    EXPECT_NE(draw(), a);
}

// The generator is PCG32 as O'Neill published it: the values below come from its definition,
// not from this code, so a build that drifts from it on any platform fails.
TEST(Random, TheSequenceIsPublishedPcg32) {
    // The published seeding of stream 54 from state 42 (pcg32_srandom_r: state 0, increment
    // 2 * 54 + 1, a step, the state plus 42, a step) gives the reference demo's first outputs.
    Random::Restore({0, 2 * 54 + 1});
    Random::NextU32();
    Random::State s = Random::Save();
    s.state += 42;
    Random::Restore(s);
    Random::NextU32();
    std::vector<uint32_t> demo;
    for (int i = 0; i < 6; ++i)
        demo.push_back(Random::NextU32());
    EXPECT_EQ(demo, (std::vector<uint32_t>{0xa15c02b7, 0x7b47f409, 0xba1d3330, 0x83d2f293,
                                           0xbfa4784b, 0xcbed606e}));

    // Seed(n) seeds state n on stream n; seed 42 then gives these (worked out from the
    // definition), and the first one's top 24 bits, 4240023 of 2^24 - 1, are Range(0, 1).
    Random::Seed(42);
    std::vector<uint32_t> seeded;
    for (int i = 0; i < 4; ++i)
        seeded.push_back(Random::NextU32());
    EXPECT_EQ(seeded, (std::vector<uint32_t>{0x40b29785, 0x0a8b3706, 0x2f091207, 0x646baef9}));
    Random::Seed(42);
    EXPECT_FLOAT_EQ(Random::Range(0, 1), 4240023 / 16777215.0f);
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
