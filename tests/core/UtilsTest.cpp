/*
 * Checks helper functions for rounding, angles, vectors, easing, geometry, time and bit masks,
 * largely through tables of inputs and expected results. The rows lean on edge cases: halves,
 * wraps, zero-length vectors, empty lists, infinities and NaN. The timestamp reads UtcClock and
 * the time increment reads the current Clock, so those tests put a known clock in place before
 * they call the helper.
 */
#include "core/Utils.h"

#include "platform/app/UtcClock.h"
#include "platform/scene/Scene.h"
#include "platform/time/Clock.h"
#include "support/ClockScope.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

using namespace sl;

namespace {

struct SnapCase {
    float pos, step, expected;
};

// The position is divided by the step, rounded and multiplied back: 7 / 2 is 3.5, which goes to
// the even 4 and gives 8. Steps of 0.05 and 0.09 are too small and leave the position as it was.
TEST(Utils, SnapRoundsHalvesToEvenAndIgnoresTinySteps) {
    const SnapCase cases[] = {
        {2.5f, 1, 2},          {3.5f, 1, 4},       {-2.5f, 1, -2},
        {0.74f, 0.5f, 0.5f},   {7, 2, 8},          {1.234f, 0.05f, 1.234f},
        {-3.3f, 0.09f, -3.3f}, {0.3f, 0.1f, 0.3f},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(Utils::Snap(c.pos, c.step), c.expected) << c.pos << " step " << c.step;
    EXPECT_EQ(Utils::Snap(Vec3(2.5f, 3.5f, 0.74f), 1), Vec3(2, 4, 1));
    EXPECT_EQ(Utils::Snap(Vec2(-2.5f, 1.6f), 0.5f), Vec2(-2.5f, 1.5f));
}

TEST(Utils, RoundToEvenAndItsIntForm) {
    const std::pair<float, float> cases[] = {
        {0.5f, 0},       {1.5f, 2},   {-0.5f, 0},           {-1.5f, -2},
        {2.4999998f, 2}, {-2.6f, -3}, {8388607.5f, 8388608}};
    for (const auto& [in, out] : cases)
        EXPECT_EQ(Utils::RoundToEven(in), out) << in;
    // Values out of range stop at the int limits and NaN becomes 0; a plain cast of these would be
    // undefined behaviour.
    EXPECT_EQ(Utils::RoundToEvenInt(1e20f), INT_MAX);
    EXPECT_EQ(Utils::RoundToEvenInt(-1e20f), INT_MIN);
    EXPECT_EQ(Utils::RoundToEvenInt(std::nanf("")), 0);
    EXPECT_EQ(Utils::RoundToEvenInt(-2.5f), -2);
}

TEST(Utils, ToleranceComparisonsAreStrict) {
    EXPECT_TRUE(Utils::Approximately(1.0f, 1.25f, 0.5f));
    EXPECT_FALSE(Utils::Approximately(1.0f, 1.5f, 0.5f));
    EXPECT_FALSE(Utils::Approximately(1.5f, 1.0f, 0.5f));
    EXPECT_TRUE(Utils::ApproximatelyZero(0.05f, 0.1f));
    EXPECT_FALSE(Utils::ApproximatelyZero(0.1f, 0.1f));
    EXPECT_TRUE(Utils::ApproximatelyZero(-0.05f, 0.1f));
    EXPECT_FALSE(Utils::ApproximatelyZero(-0.1f, 0.1f));
    EXPECT_TRUE(Utils::ApproximatelyZero(0.0f, 0.1f));
}

TEST(Utils, NormalizeMagReturnsLengthAndLeavesUnitVector) {
    struct Case {
        Vec2 in;
        float length;
        Vec2 unit;
    };
    const Case cases[] = {
        {{0, -3}, 3, {0, -1}}, {{3, 4}, 5, {0.6f, 0.8f}}, {{0, 0}, 0, {0, 0}},
        {{-2, 0}, 2, {-1, 0}}, {{-0.0f, 5}, 5, {0, 1}},   {{0, -0.0f}, 0, {0, 0}},
    };
    for (const auto& c : cases) {
        // The helper changes its argument in place, so it gets a copy. The zero vector must give
        // length 0 and stay zero, not turn into NaN by division.
        Vec2 v = c.in;
        EXPECT_FLOAT_EQ(Utils::NormalizeMag(v), c.length) << c.in.x << "," << c.in.y;
        EXPECT_FLOAT_EQ(v.x, c.unit.x);
        EXPECT_FLOAT_EQ(v.y, c.unit.y);
    }
}

TEST(Utils, TangentsTurnAQuarterEachWay) {
    EXPECT_EQ(Utils::GetVector2Tangent({1, 2}), Vec2(-2, 1));
    EXPECT_EQ(Utils::GetVector2TangentR({1, 2}), Vec2(2, -1));
}

TEST(Utils, EaseCubicClampsAndBlends) {
    // The curve is 3*t*t - 2*t*t*t with t held to 0..1: at 0.25 that is 0.1875 - 0.03125 =
    // 0.15625.
    const std::pair<float, float> cases[] = {{-1, 0},      {0, 0}, {0.25f, 0.15625f},
                                             {0.5f, 0.5f}, {1, 1}, {2, 1}};
    for (const auto& [in, out] : cases)
        EXPECT_FLOAT_EQ(Utils::EaseCubic(in), out) << in;
    EXPECT_FLOAT_EQ(Utils::EaseCubic(10, 20, 0.5f), 15);
    EXPECT_FLOAT_EQ(Utils::EaseCubic(10, 20, 3), 20);
}

TEST(Utils, InterpolateMapsAndClamps) {
    // The arguments are the two outputs, the two inputs and the value to map. An empty input range
    // has no slope and gives the first output.
    EXPECT_FLOAT_EQ(Utils::Interpolate(3, 9, 1, 1, 50), 3);
    EXPECT_FLOAT_EQ(Utils::Interpolate(0, 10, 0, 2, 1), 5);
    EXPECT_FLOAT_EQ(Utils::Interpolate(0, 10, 0, 2, 5), 10);
    EXPECT_FLOAT_EQ(Utils::Interpolate(0, 10, 0, 2, -5), 0);
    EXPECT_FLOAT_EQ(Utils::Interpolate(0, 10, 2, 0, 0.5f), 7.5f);
}

TEST(Utils, LoopWrapsByWholeSteps) {
    struct Case {
        float val, min, max, expected;
    };
    // The span max - min is added or taken off until the value fits: 725 loses 360 twice and gives
    // 5. Both ends count as inside, so 360 stays 360, and an empty or reversed range returns the
    // value as given.
    const Case cases[] = {
        {370, 0, 360, 10}, {-30, 0, 360, 330},  {725, 0, 360, 5}, {360, 0, 360, 360},
        {-1, -1, 1, -1},   {2.5f, -1, 1, 0.5f}, {5, 3, 3, 5},     {5, 10, 0, 5},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(Utils::Loop(c.val, c.min, c.max), c.expected)
            << c.val << " in [" << c.min << ", " << c.max << "]";
}

TEST(Utils, LoopEndsForValuesNoStepCanMove) {
    const float inf = std::numeric_limits<float>::infinity();
    // Taking 360 from 1e30 rounds back to 1e30, so a loop of such steps would run forever; the
    // value comes back unchanged instead.
    EXPECT_EQ(Utils::Loop(1e30f, 0, 360), 1e30f);
    EXPECT_EQ(Utils::Loop(-inf, 0, 360), -inf);
    EXPECT_EQ(Utils::Loop(inf, 0, 360), inf);
    EXPECT_TRUE(std::isnan(Utils::Loop(std::nanf(""), 0, 360)));
    EXPECT_EQ(Utils::Loop(4, std::nanf(""), 360), 4);
}

TEST(Utils, AnglesAroundTheArc) {
    // 350 is the same heading as -10 and comes back in that form. Outside the arc the nearer end
    // wins: 10 is 80 degrees from 90 but 100 from 270.
    EXPECT_FLOAT_EQ(Utils::ClampAngle(350, -20, 20), -10);
    EXPECT_FLOAT_EQ(Utils::ClampAngle(90, -20, 20), 20);
    EXPECT_FLOAT_EQ(Utils::ClampAngle(0, -20, 20), 0);
    EXPECT_FLOAT_EQ(Utils::ClampAngle(200, 90, 270), 200);
    EXPECT_FLOAT_EQ(Utils::ClampAngle(10, 90, 270), 90);

    // The test works across the wrap at 360: 10 is accepted with 350 and 20, and -350 is the same
    // heading as 10.
    EXPECT_TRUE(Utils::IsWithinAngle(10, 350, 20));
    EXPECT_FALSE(Utils::IsWithinAngle(30, 350, 20));
    EXPECT_TRUE(Utils::IsWithinAngle(350, 350, 20));
    EXPECT_FALSE(Utils::IsWithinAngle(20, 350, 20));
    EXPECT_TRUE(Utils::IsWithinAngle(-350, 0, 20));

    const std::pair<float, float> repeats[] = {{-30, 330}, {720, 0}, {359.5f, 359.5f}, {-360, 0}};
    for (const auto& [in, out] : repeats)
        EXPECT_FLOAT_EQ(Utils::Repeat360(in), out) << in;
    // In float, -1e-10 + 360 rounds to exactly 360, which would break the rule that the result
    // stays below 360.
    const float tiny = Utils::Repeat360(-1e-10f);
    EXPECT_TRUE(tiny >= 0 && tiny < 360) << tiny;
}

TEST(Utils, DirectionRotationsTurnTheXAxisOntoTheDirection) {
    const std::pair<Vec2, float> cases[] = {
        {{1, 0}, 0}, {{0, 1}, 90}, {{1, -1}, -45}, {{-1, 1}, 135}, {{0, -2}, -90}};
    for (const auto& [dir, degrees] : cases) {
        const Quat q = Utils::GetDirectionRotation(dir);
        EXPECT_NEAR(q.ZDegrees(), degrees, 1e-3) << dir.x << "," << dir.y;
        EXPECT_NEAR(q.z * q.z + q.w * q.w, 1, 1e-5);
        const Quat arc = Utils::ShortestArcFromXAxis(dir);
        EXPECT_NEAR(arc.ZDegrees(), degrees, 1e-3) << dir.x << "," << dir.y;
        EXPECT_GE(arc.w, 0) << "shortest arc has a non-negative w";
    }
    // For a half turn 180 and -180 are equally right, so only the size is checked.
    EXPECT_NEAR(std::fabs(Utils::GetDirectionRotation({-1, 0}).ZDegrees()), 180, 1e-3);
    EXPECT_EQ(Utils::GetDirectionRotation({0, 0}), Quat{});
}

TEST(Utils, PointInPolygonUsesEvenOddCrossings) {
    const std::vector<Vec2> square = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};
    // An L shape: the notch at the top right is outside.
    const std::vector<Vec2> ell = {{0, 0}, {4, 0}, {4, 2}, {2, 2}, {2, 4}, {0, 4}};
    EXPECT_TRUE(Utils::IsPointInPolygon({2, 2}, square));
    EXPECT_FALSE(Utils::IsPointInPolygon({5, 2}, square));
    EXPECT_FALSE(Utils::IsPointInPolygon({-1, 2}, square));
    EXPECT_FALSE(Utils::IsPointInPolygon({2, 5}, square));
    EXPECT_TRUE(Utils::IsPointInPolygon({1, 3}, ell));
    EXPECT_TRUE(Utils::IsPointInPolygon({3, 1}, ell));
    // Going left from (3, 3) crosses the edges at x = 2 and x = 0: an even number of crossings, so
    // the point is outside.
    EXPECT_FALSE(Utils::IsPointInPolygon({3, 3}, ell));
    EXPECT_FALSE(Utils::IsPointInPolygon({0, 0}, std::vector<Vec2>{}));
}

TEST(Utils, FindCenterOfTheBoundingBox) {
    const std::vector<Vec3> points = {{0, 0, 0}, {4, 2, 0}, {2, 6, 0}};
    // This is the centre of the box, not the mean: y runs from 0 to 6 and gives 3, where the mean
    // would be 8/3.
    EXPECT_EQ(Utils::FindCenter(points), Vec3(2, 3, 0));
    const std::vector<Vec3> negative = {{-4, -2, 1}, {-2, 6, 3}};
    EXPECT_EQ(Utils::FindCenter(negative), Vec3(-3, 2, 2));
    const std::vector<Vec3> one = {{5, -1, 2}};
    EXPECT_EQ(Utils::FindCenter(one), Vec3(5, -1, 2));
    EXPECT_EQ(Utils::FindCenter(std::vector<Vec3>{}), Vec3());
}

TEST(Utils, SwapAndFilledArrays) {
    std::string a = "a", b = "b";
    Utils::Swap(a, b);
    EXPECT_EQ(a, "b");
    EXPECT_EQ(b, "a");
    EXPECT_THAT(Utils::CreateFilledArray(3, 7), testing::ElementsAre(7, 7, 7));
    EXPECT_TRUE(Utils::CreateFilledArray(0, 7).empty());
    EXPECT_TRUE(Utils::CreateFilledArray(-2, 7).empty());
}

TEST(Utils, UnixTimestampCountsFromEightOClock) {
    // The count starts at 28800 s, which is 08:00 UTC, so 86400 gives 57600. At 28799.5 the offset
    // comes off before the cut: -0.5 becomes 0, while cutting first would give -1.
    const std::pair<double, int> cases[] = {
        {86400.0, 16 * 3600}, // 1970-01-02 00:00 UTC
        {86400.9, 16 * 3600}, // the fraction is cut off
        {28800.0, 0},         // the epoch itself
        {28799.5, 0},         // cut toward zero, not down
        {0.0, -8 * 3600},     // before the epoch
        {1.7e9, 1700000000 - 28800},
    };
    for (const auto& [now, expected] : cases) {
        UtcClock::SetOverride([now] { return now; });
        EXPECT_EQ(Utils::GetUnixTimestamp(), expected) << now;
    }
    // Without this the last fixed time would still be in place for later tests.
    UtcClock::SetOverride({});
}

TEST(Utils, TimeIncrementPassedOnTheSinceLoadClock) {
    Clock clock;
    const sl::test::ClockScope current{clock};
    std::vector<int> hits;
    for (int frame = 1; frame <= 9; ++frame) {
        clock.BeginFrame(0.25);
        if (Utils::GetTimeIncrementPassed(1.0f)) hits.push_back(frame);
    }
    EXPECT_THAT(hits, testing::ElementsAre(4, 8));

    // The level clock restarts at a scene load: 2.25 s in, the next whole second is 1.0 later.
    clock.OnSceneLoaded();
    hits.clear();
    for (int frame = 1; frame <= 4; ++frame) {
        clock.BeginFrame(0.25);
        if (Utils::GetTimeIncrementPassed(1.0f)) hits.push_back(frame);
    }
    // Counted from the clock's start, 3.0 s would come at the third frame; a hit at the fourth
    // shows that the helper uses the time since the load.
    EXPECT_THAT(hits, testing::ElementsAre(4));
}

TEST(Utils, ScreenRatioNormalisedTo16By9) {
    EXPECT_FLOAT_EQ(Utils::NormalizeScreenRatioTo1080X(std::nullopt, 0.3f), 0.3f);
    EXPECT_FLOAT_EQ(Utils::NormalizeScreenRatioTo1080Y(std::nullopt, 0.3f), 0.3f);
    EXPECT_FLOAT_EQ(Utils::NormalizeScreenRatioTo1080X(Utils::ASPECT_16_9, 0.3f), 0.3f);
    // 4:3 is three quarters of 16:9, so x is scaled by 0.75 and y by the inverse.
    EXPECT_FLOAT_EQ(Utils::NormalizeScreenRatioTo1080X(4.0f / 3.0f, 1.0f), 0.75f);
    EXPECT_FLOAT_EQ(Utils::NormalizeScreenRatioTo1080Y(4.0f / 3.0f, 1.0f), 4.0f / 3.0f);
    EXPECT_FLOAT_EQ(Utils::ASPECT_16_9_INV, 9.0f / 16.0f);
}

TEST(Utils, LayerMasksAndBitHelpers) {
    Scene scene;
    GameObject& o = scene.CreateObject("O");
    // Layer 31 is not matched even by a mask of all ones, while layer 30 is.
    const std::tuple<int, int, bool> layers[] = {
        {31, -1, false}, {30, -1, true}, {3, 8, true}, {3, 4, false}, {0, 1, true}};
    for (const auto& [layer, mask, expected] : layers) {
        o.SetLayer(layer);
        EXPECT_EQ(Utils::IsInLayerMask(o, mask), expected) << layer << " in " << mask;
    }
    // Bit positions wrap at 32, so 35 means bit 3 and 63 means bit 31.
    EXPECT_EQ(Utils::MaskSetAt(0, 35), 8);
    EXPECT_EQ(Utils::MaskSetAt(1, 31), INT_MIN + 1);
    EXPECT_EQ(Utils::MaskUnsetAt(-1, 0), -2);
    EXPECT_EQ(Utils::MaskUnsetAt(INT_MIN, 63), 0);
    EXPECT_TRUE(Utils::MaskIsSet(INT_MIN, 31));
    EXPECT_TRUE(Utils::MaskIsSet(2, 33));
    EXPECT_FALSE(Utils::MaskIsSet(2, 32));
}

} // namespace
