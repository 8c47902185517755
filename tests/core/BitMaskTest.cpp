/*
 * Checks that BitMask turns bit indices into an int mask, wraps indices modulo 32 when building,
 * setting, clearing and testing, and copies by value.
 */
#include "core/BitMask.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

using namespace sl;

namespace {

TEST(BitMask, ConstructionFromAMaskOrFromBits) {
    EXPECT_EQ(BitMask(0, 3).Value(), 9);
    EXPECT_EQ(BitMask(5).Value(), 5) << "one int is a mask";
    EXPECT_EQ(BitMask().Value(), 0);
    // 33 wraps to 1, so bit 1 is named twice and counts once: 2 | 16 = 18.
    EXPECT_EQ(BitMask(1, 33, 4).Value(), 2 | 16) << "bits count modulo 32";
    const std::vector<int> bits = {5};
    EXPECT_EQ(BitMask(std::span<const int>(bits)).Value(), 32);
}

TEST(BitMask, BitOperationsUseTheLowFiveBitsOfTheIndex) {
    BitMask m(0);
    m.SetAt(35);
    EXPECT_EQ(m.Value(), 8);
    EXPECT_TRUE(m.IsSet(3));
    EXPECT_FALSE(m.IsSet(33));
    m.SetAt(1);
    EXPECT_TRUE(m.IsSet(33));
    // Bit 31 is the sign bit, so the value turns negative.
    m.SetAt(31);
    EXPECT_LT(m.Value(), 0);
    EXPECT_TRUE(m.IsSet(-1)) << "-1 is index 31";
    // 63 wraps to 31, which clears the sign bit and leaves 8 + 2 = 10.
    m.UnsetAt(63);
    EXPECT_EQ(static_cast<int>(m), 10);
    m.UnsetAt(3);
    EXPECT_EQ(m.Value(), 2);
    m.SetValue(INT_MIN);
    EXPECT_TRUE(m.IsSet(31));
    EXPECT_FALSE(m.IsSet(0));
    m.Clear();
    EXPECT_EQ(m.Value(), 0);
}

TEST(BitMask, CopiesAreIndependent) {
    BitMask a(1);
    BitMask b = a;
    b.SetAt(2);
    EXPECT_EQ(a.Value(), 1);
    EXPECT_EQ(b.Value(), 5);
}

} // namespace
