/*
 * Checks when a MinMaxRange draws a random number and when it repeats the one it holds. Value
 * draws on the first read and caches, GetRandom draws without touching the cache, and Randomise
 * replaces the cached number. A range built from one number is fixed and never draws, which keeps
 * the shared generator's sequence unchanged for other users. The rest covers rounding to int,
 * level data and cloning.
 */
#include "core/MinMaxRange.h"

#include "platform/app/Random.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "support/EngineFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace sl;

namespace {

class RangeHolder : public Behaviour {
    SL_COMPONENT(RangeHolder, Behaviour)
public:
    static void Describe(TypeBuilder<RangeHolder>& b) { b.Field("m_range", &RangeHolder::m_range); }
    // Held by pointer, so a clone has to copy the range itself and not just the pointer.
    std::shared_ptr<MinMaxRange> m_range;
};

TEST(MinMaxRange, DrawnRangeCachesUntilRandomised) {
    const test::EngineAtWork atWork; // the draws come from its generator
    Random::Seed(3);
    MinMaxRange range(2, 5);
    const float v = range.Value();
    EXPECT_GE(v, 2);
    EXPECT_LE(v, 5);
    EXPECT_EQ(static_cast<float>(range), v);
    EXPECT_EQ(range.Value(), v);

    std::set<float> fresh;
    for (int i = 0; i < 50; ++i) {
        const float r = range.GetRandom();
        EXPECT_GE(r, 2);
        EXPECT_LE(r, 5);
        fresh.insert(r);
    }
    // Nearly all of the 50 numbers must differ, which a cached or constant result could not
    // achieve.
    EXPECT_GT(fresh.size(), 40u);
    EXPECT_EQ(range.Value(), v) << "GetRandom leaves the cache alone";

    std::set<float> redrawn;
    for (int i = 0; i < 20; ++i) {
        range.Randomise();
        // Two reads after one Randomise agree, so the new number is cached as well.
        EXPECT_EQ(range.Value(), range.Value());
        redrawn.insert(range.Value());
    }
    EXPECT_GT(redrawn.size(), 15u);
    EXPECT_FLOAT_EQ(range.Min(), 2);
    EXPECT_FLOAT_EQ(range.Max(), 5);
}

TEST(MinMaxRange, FixedRangeConsumesNoRandomNumber) {
    const test::EngineAtWork atWork; // the draws come from its generator
    Random::Seed(11);
    // Notes the first number after seed 11. If any call on the fixed range below drew one, the
    // later NextU32 would return a different number.
    const uint32_t expectedNext = Random::NextU32();
    Random::Seed(11);
    MinMaxRange fixed(3);
    EXPECT_EQ(fixed.Value(), 3);
    EXPECT_EQ(fixed.GetRandom(), 3);
    fixed.Randomise();
    EXPECT_EQ(fixed.Value(), 3);
    EXPECT_EQ(Random::NextU32(), expectedNext);
    EXPECT_EQ(fixed.Min(), 3);
    EXPECT_EQ(fixed.Max(), 3);
    EXPECT_FALSE(fixed.IsZero());
}

TEST(MinMaxRange, IsZeroLooksOnlyAtAFixedZero) {
    MinMaxRange none;
    EXPECT_TRUE(none.IsZero());
    EXPECT_EQ(none.Value(), 0);

    MinMaxRange upToFour;
    upToFour.m_max = 4;
    EXPECT_TRUE(upToFour.IsZero()) << "m_max plays no part without m_hasMax";
    // Without m_hasMax the range is fixed at m_min, so Max gives 0 and not 4.
    EXPECT_EQ(upToFour.Max(), 0);
    upToFour.m_hasMax = true;
    EXPECT_FALSE(upToFour.IsZero());
    EXPECT_EQ(upToFour.Max(), 4);
}

TEST(MinMaxRange, IntConversionRoundsHalvesToEven) {
    const test::EngineAtWork atWork; // the draws come from its generator
    // Halves go to the even neighbour in both directions: 2.5 and -2.5 give 2 and -2, while 3.5
    // gives 4.
    const std::pair<float, int> cases[] = {
        {2.5f, 2}, {3.5f, 4}, {-2.5f, -2}, {2.6f, 3}, {-0.4f, 0}};
    for (const auto& [value, expected] : cases) {
        MinMaxRange fixed(value);
        EXPECT_EQ(static_cast<int>(fixed), expected) << value;
    }
    // The int read draws and caches like the float read.
    Random::Seed(1);
    MinMaxRange drawn(0, 100);
    const int i = drawn;
    // The int is the rounded cached number, so the two differ by at most a half; a second draw
    // would most likely be further away.
    EXPECT_NEAR(static_cast<float>(i), drawn.Value(), 0.5f);
    EXPECT_EQ(static_cast<int>(drawn), i);
}

TEST(MinMaxRange, CachedFlagFromLevelDataReadsTheUnloadedValue) {
    MinMaxRange loaded;
    loaded.m_min = 2;
    loaded.m_max = 5;
    loaded.m_hasMax = true;
    loaded.m_hasValue = true;
    // The flag claims a cached number that was never loaded, so the read gives 0, outside the
    // range of 2 to 5, until Randomise draws one.
    EXPECT_EQ(loaded.Value(), 0);
    loaded.Randomise();
    EXPECT_GE(loaded.Value(), 2);
}

TEST(MinMaxRange, LevelDataFieldsAndCloning) {
    std::vector<std::string> names;
    for (const auto& f : RecordFields<MinMaxRange>().All())
        names.push_back(f.name);
    // The cached number itself is not among the fields; only the flag for it is.
    EXPECT_THAT(names, testing::ElementsAre("m_min", "m_max", "m_hasMax", "m_hasValue"));

    Scene scene;
    GameObject& original = scene.CreateObject("Holder");
    auto& holder = original.AddComponent<RangeHolder>();
    holder.m_range = std::make_shared<MinMaxRange>(2.0f, 5.0f);
    GameObject& copy = scene.Clone(original);
    const auto& cloned = copy.GetComponent<RangeHolder>()->m_range;
    ASSERT_TRUE(cloned);
    EXPECT_NE(cloned, holder.m_range) << "a clone gets its own range";
    EXPECT_EQ(cloned->m_min, 2);
    EXPECT_EQ(cloned->m_max, 5);
    EXPECT_TRUE(cloned->m_hasMax);
    // The original was never read, so it had nothing cached and the clone starts without a value
    // too.
    EXPECT_FALSE(cloned->m_hasValue);
}

} // namespace
