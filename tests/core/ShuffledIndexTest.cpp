/*
 * Checks the order in which an index walker hands out the numbers below its count: the first pass
 * ascends, later passes are permutations. The draws come from the engine's generator, so the tests
 * that shuffle put an engine to work and seed it before they step.
 */
#include "core/ShuffledIndex.h"

#include "platform/app/Random.h"
#include "support/EngineFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

using namespace sl;
using testing::ElementsAre;
using testing::UnorderedElementsAre;

namespace {

std::vector<int> Pass(ShuffledIndex& index, int count) {
    std::vector<int> out;
    for (int i = 0; i < count; ++i)
        out.push_back(index.Next());
    return out;
}

TEST(ShuffledIndex, FirstPassInOrderThenShuffledPasses) {
    const test::EngineAtWork atWork; // the draws come from its generator
    Random::Seed(4);
    ShuffledIndex index(3);
    EXPECT_THAT(Pass(index, 3), ElementsAre(0, 1, 2));
    for (int pass = 0; pass < 20; ++pass)
        EXPECT_THAT(Pass(index, 3), UnorderedElementsAre(0, 1, 2)) << "pass " << pass;

    ShuffledIndex wide(6);
    Pass(wide, 6);
    int reordered = 0;
    // A fair shuffle can give back the ascending order by chance, 1 time in 720 for six items, so
    // the check below lets two passes of ten do so.
    for (int pass = 0; pass < 10; ++pass)
        if (Pass(wide, 6) != std::vector<int>{0, 1, 2, 3, 4, 5}) ++reordered;
    EXPECT_GE(reordered, 8) << "later passes are shuffled";
}

TEST(ShuffledIndex, ReadingBeforeTheFirstStepStartsAShuffledPass) {
    const test::EngineAtWork atWork; // the draws come from its generator
    Random::Seed(12);
    ShuffledIndex index(5);
    std::vector<int> pass = {static_cast<int>(index)};
    // The conversion to int reads the current item without advancing, so four more steps finish
    // the pass of five.
    EXPECT_EQ(static_cast<int>(index), pass[0]) << "reading again stays put";
    for (int i = 1; i < 5; ++i)
        pass.push_back(index.Next());
    EXPECT_THAT(pass, UnorderedElementsAre(0, 1, 2, 3, 4));
}

TEST(ShuffledIndex, DegenerateCounts) {
    // With nothing to hand out, both stepping and reading give -1, and a negative count acts like
    // 0.
    for (int count : {0, -3}) {
        ShuffledIndex none(count);
        EXPECT_THAT(Pass(none, 4), ElementsAre(-1, -1, -1, -1)) << count;
        EXPECT_EQ(static_cast<int>(none), -1);
    }
    ShuffledIndex one(1);
    EXPECT_THAT(Pass(one, 5), ElementsAre(0, 0, 0, 0, 0));
}

} // namespace
