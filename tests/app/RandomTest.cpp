#include "platform/app/Random.h"
#include "platform/app/Engine.h"
#include "platform/base/Log.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace sl;

namespace {

std::vector<uint32_t> Draws(RandomSource& source, int n) {
    std::vector<uint32_t> v;
    for (int i = 0; i < n; ++i)
        v.push_back(source.NextU32());
    return v;
}

std::vector<uint32_t> FacadeDraws(int n) {
    std::vector<uint32_t> v;
    for (int i = 0; i < n; ++i)
        v.push_back(Random::NextU32());
    return v;
}

} // namespace

TEST(Random, ASeedGivesTheSameNumbersEveryTime) {
    RandomSource source;
    source.Seed(42);
    const auto a = Draws(source, 8);
    source.Seed(42);
    EXPECT_EQ(Draws(source, 8), a);
    source.Seed(43);
    EXPECT_NE(Draws(source, 8), a);
}

// The generator is PCG32 as O'Neill published it: the values below come from its definition,
// not from this code, so a build that drifts from it on any platform fails.
TEST(Random, TheSequenceIsPublishedPcg32) {
    // The published seeding of stream 54 from state 42 (pcg32_srandom_r: state 0, increment
    // 2 * 54 + 1, a step, the state plus 42, a step) gives the reference demo's first outputs.
    RandomSource source;
    source.Restore({0, 2 * 54 + 1});
    source.NextU32();
    RandomSource::State s = source.Save();
    s.state += 42;
    source.Restore(s);
    source.NextU32();
    EXPECT_EQ(Draws(source, 6), (std::vector<uint32_t>{0xa15c02b7, 0x7b47f409, 0xba1d3330,
                                                       0x83d2f293, 0xbfa4784b, 0xcbed606e}));

    // Seed(n) seeds state n on stream n; seed 42 then gives these (worked out from the
    // definition), and the first one's top 24 bits, 4240023 of 2^24 - 1, are Range(0, 1).
    source.Seed(42);
    EXPECT_EQ(Draws(source, 4),
              (std::vector<uint32_t>{0x40b29785, 0x0a8b3706, 0x2f091207, 0x646baef9}));
    source.Seed(42);
    EXPECT_FLOAT_EQ(source.Range(0, 1), 4240023 / 16777215.0f);
}

TEST(Random, IntegersCoverBothEnds) {
    RandomSource source;
    source.Seed(1);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int v = source.UpTo(3);
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 3);
        seen.insert(v);
    }
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3}));
    EXPECT_EQ(source.UpTo(0), 0);
    EXPECT_EQ(source.UpTo(-5), 0);
}

TEST(Random, FloatsStayInTheirRangeInEitherOrder) {
    RandomSource source;
    source.Seed(2);
    for (int i = 0; i < 2000; ++i) {
        const float v = source.Range(2, 5);
        ASSERT_GE(v, 2);
        ASSERT_LE(v, 5);
        const float w = source.Range(1, -1);
        ASSERT_GE(w, -1);
        ASSERT_LE(w, 1);
    }
    EXPECT_EQ(source.Range(3, 3), 3);
}

TEST(Random, TheFacadeDrawsFromTheGeneratorOfTheEngineAtWork) {
    RandomSource reference;
    reference.Seed(5);
    const auto seeded = Draws(reference, 6);

    Engine a, b;
    {
        const Engine::Scope scope(a);
        Random::Seed(5);
        EXPECT_EQ(FacadeDraws(3), std::vector<uint32_t>(seeded.begin(), seeded.begin() + 3));
    }
    {
        const Engine::Scope scope(b);
        Random::Seed(9);
        FacadeDraws(4); // b's draws and seed leave a's sequence where it was
        Random::Restore(RandomSource::State{});
    }
    EXPECT_EQ(Draws(a.GetRandom(), 3), std::vector<uint32_t>(seeded.begin() + 3, seeded.end()));
    RandomSource unseeded;
    EXPECT_EQ(Draws(b.GetRandom(), 2), Draws(unseeded, 2)) << "b's restore reached b's generator";
}

TEST(Random, OutsideEveryEngineDrawsAreNeutralAndSeedingSaysItChangesNothing) {
    std::vector<std::string> lines;
    Log::SetSink([&](LogLevel, std::string_view text) { lines.emplace_back(text); });
    RandomSource unseeded;
    const uint32_t first = unseeded.NextU32();
    Random::Seed(3);
    Random::Restore({1, 3});
    const uint32_t x = Random::NextU32();
    const uint32_t y = Random::NextU32();
    const RandomSource::State saved = Random::Save();
    Log::SetSink({});
    EXPECT_EQ(x, first) << "each call starts from the unseeded state";
    EXPECT_EQ(y, first);
    EXPECT_EQ(saved.state, RandomSource::State{}.state);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("random: seeded with no engine at work"), std::string::npos)
        << lines[0];
    EXPECT_NE(lines[1].find("restored"), std::string::npos) << lines[1];
}
