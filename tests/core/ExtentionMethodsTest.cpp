/*
 * Pins down the helpers of ExtentionMethods for rectangles, vectors, angles, component lookup,
 * lists, shuffles and layer masks. Shuffles are tested in two ways: counting the orders that come
 * out of thousands of seeded runs, and following one known sequence of draws to an exact result.
 * Both ways depend on the engine's shared generator, so a shuffle test first builds an
 * EngineAtWork, then seeds, then shuffles. Any additional draw between the seed and the shuffle
 * would change the exact results.
 */
#include "core/ExtentionMethods.h"

#include "platform/app/Random.h"
#include "platform/scene/Scene.h"
#include "support/EngineFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <tuple>
#include <vector>

using namespace sl;
using testing::ElementsAre;

namespace {

// m_tag tells instances apart, so a test can see which object's component a search returned.
class ExtProbe : public Behaviour {
    SL_COMPONENT(ExtProbe, Behaviour)
public:
    int m_tag = 0;
};

class ExtOther : public Behaviour {
    SL_COMPONENT(ExtOther, Behaviour)
};

TEST(ExtentionMethods, EncapsulateSpansBothRectangles) {
    // The rectangles are x, y, width, height. The corners span x from 0 to 3 and y from -1 to 1,
    // which gives width 3 and height 2.
    EXPECT_EQ(ExtentionMethods::Encapsulate({0, 0, 1, 1}, {2, -1, 1, 1}), (Rect{0, -1, 3, 2}));
    // The second rectangle lies inside the first, so the result is the first unchanged.
    EXPECT_EQ(ExtentionMethods::Encapsulate({-2, -2, 10, 10}, {0, 0, 1, 1}),
              (Rect{-2, -2, 10, 10}));
}

TEST(ExtentionMethods, ComponentReplacersTouchOnlyTheirComponent) {
    using E = ExtentionMethods;
    EXPECT_EQ(E::WithX(Vec2(1, 2), 9), Vec2(9, 2));
    EXPECT_EQ(E::WithY(Vec2(1, 2), 9), Vec2(1, 9));
    // On a Vec2 there is no z to replace, so the result grows to a Vec3.
    EXPECT_EQ(E::WithZ(Vec2(1, 2), 9), Vec3(1, 2, 9));
    EXPECT_EQ(E::WithX(Vec3(1, 2, 3), 9), Vec3(9, 2, 3));
    EXPECT_EQ(E::WithY(Vec3(1, 2, 3), 9), Vec3(1, 9, 3));
    EXPECT_EQ(E::WithZ(Vec3(1, 2, 3), 9), Vec3(1, 2, 9));
    // GetTangent turns the vector a quarter counter-clockwise, (x, y) to (-y, x), and GetTangentR
    // turns it clockwise, (x, y) to (y, -x).
    EXPECT_EQ(E::GetTangent(Vec2(1, 2)), Vec2(-2, 1));
    EXPECT_EQ(E::GetTangentR(Vec2(1, 2)), Vec2(2, -1));
    EXPECT_EQ(E::WithAlpha(Color{0.1f, 0.2f, 0.3f, 1}, 0.5f), (Color{0.1f, 0.2f, 0.3f, 0.5f}));
    // Halves snap to the even neighbour: 2.5 goes down to 2 while 3.5 goes up to 4.
    EXPECT_EQ(E::Snap(Vec3(2.5f, 3.5f, 0.2f), 1), Vec3(2, 4, 0));
}

TEST(ExtentionMethods, DirectionRotation) {
    const std::pair<Vec2, float> cases[] = {
        {{1, 0}, 0}, {{0, 0}, 0}, {{0, 1}, 90}, {{1, -1}, -45}, {{-3, 3}, 135}};
    for (const auto& [dir, degrees] : cases) {
        const Quat q = ExtentionMethods::GetDirectionRotation(dir);
        EXPECT_NEAR(q.ZDegrees(), degrees, 1e-3) << dir.x << "," << dir.y;
    }
    // A zero vector has no direction; it gives the identity rotation exactly, not merely an angle
    // near 0.
    EXPECT_EQ(ExtentionMethods::GetDirectionRotation({0, 0}), Quat{});
    const Quat back = ExtentionMethods::GetDirectionRotation({-1, 0});
    // A half turn about z may be stored with z = 1 or z = -1. Both are the same rotation, so only
    // the size of z is checked.
    EXPECT_NEAR(std::fabs(back.z), 1, 1e-6);
    EXPECT_NEAR(back.w, 0, 1e-6);
}

// Straight down gives 270 and straight left gives 180, also when the other component is off by
// 1e-6. Slanted directions keep the signed angle, so (-1, -1) gives -135 and not 225. Callers must
// therefore not expect one range, neither 0 to 360 nor -180 to 180.
TEST(ExtentionMethods, DirectionAngle) {
    const std::pair<Vec2, float> cases[] = {
        {{-1, 0}, 180},     {{0, 0}, 0},        {{1, -1}, -45},      {{0, -1}, 270},
        {{0, 1}, 90},       {{1, 1}, 45},       {{-1, -1}, -135},    {{2, 0}, 0},
        {{1e-6f, -1}, 270}, {{-1, 1e-6f}, 180}, {{-1, -1e-6f}, 180}, {{-1e-6f, 0}, 180},
    };
    for (const auto& [dir, degrees] : cases)
        EXPECT_NEAR(ExtentionMethods::GetDirectionAngle(dir), degrees, 1e-4)
            << dir.x << "," << dir.y;
    // Just above the tolerance the angle comes from atan2.
    EXPECT_LT(ExtentionMethods::GetDirectionAngle({1e-3f, -1}), 0);
}

TEST(ExtentionMethods, GetComponentInParentsSearchesSelfThenAncestors) {
    Scene scene;
    GameObject& root = scene.CreateObject("Root");
    GameObject& mid = scene.CreateObject("Mid", &root);
    GameObject& leaf = scene.CreateObject("Leaf", &mid);
    root.AddComponent<ExtProbe>().m_tag = 1;
    mid.AddComponent<ExtOther>();

    // The leaf has no ExtProbe and Mid holds only an ExtOther, so the search has to climb two
    // levels to Root.
    ExtProbe* found = ExtentionMethods::GetComponentInParents<ExtProbe>(leaf);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->m_tag, 1);
    EXPECT_NE(ExtentionMethods::GetComponentInParents<ExtOther>(leaf), nullptr);
    // Mid does have an ExtOther, but it sits below Root, and the search never goes down.
    EXPECT_EQ(ExtentionMethods::GetComponentInParents<ExtOther>(root), nullptr);

    // The nearest match wins: the leaf's own component now hides the one on Root.
    leaf.AddComponent<ExtProbe>().m_tag = 3;
    EXPECT_EQ(ExtentionMethods::GetComponentInParents<ExtProbe>(leaf)->m_tag, 3);
}

TEST(ExtentionMethods, RemoveDefaultElementsKeepsOrder) {
    // The default of the element type is what gets removed: 0 for ints, the empty string for
    // texts.
    std::vector<int> ints = {0, 1, 0, 2, 0, 3, 0};
    ExtentionMethods::RemoveDefaultElements(ints);
    EXPECT_THAT(ints, ElementsAre(1, 2, 3));
    std::vector<std::string> texts = {"", "a", "", "b"};
    ExtentionMethods::RemoveDefaultElements(texts);
    EXPECT_THAT(texts, ElementsAre("a", "b"));
}

// An empty reference and one whose object was destroyed both test false, yet only the empty one
// equals the default. Removal must go by IsEmpty, not by the bool test, or the destroyed entry
// would vanish too.
TEST(ExtentionMethods, RemoveDefaultElementsKeepsDestroyedReferences) {
    Scene scene;
    GameObject& live = scene.CreateObject("Live");
    GameObject& doomed = scene.CreateObject("Doomed");
    std::vector<Ref<GameObject>> refs = {Ref<GameObject>(), Ref<GameObject>(live),
                                         Ref<GameObject>(doomed), Ref<GameObject>()};
    scene.Destroy(doomed);
    scene.FlushDestroyed();
    // Stops here if the reference still counts as live, since the rest would then say nothing
    // about destroyed objects.
    ASSERT_FALSE(refs[2]);
    ExtentionMethods::RemoveDefaultElements(refs);
    ASSERT_EQ(refs.size(), 2u);
    EXPECT_EQ(refs[0].Get(), &live);
    // This is the reference to the destroyed object, moved up from index 2 after the empty entry
    // before it was dropped.
    EXPECT_FALSE(refs[1].IsEmpty());
    EXPECT_FALSE(refs[1]);
}

// Counts how often each order of {0, 1, 2} comes out of `shuffle`.
template <class Fn>
std::map<std::vector<int>, int> Orders(int runs, Fn shuffle) {
    std::map<std::vector<int>, int> seen;
    for (int i = 0; i < runs; ++i)
        ++seen[shuffle()];
    return seen;
}

// With 6000 runs each order is expected 1000 times and may be off by 200. The standard deviation
// is about 29, so an even shuffle stays well inside, while a shuffle that favours some orders
// strongly falls outside.
void ExpectUniformOverAllSixOrders(const std::map<std::vector<int>, int>& seen, int runs) {
    // Three entries have 3! = 6 orders, so a smaller count means that some order never came out.
    ASSERT_EQ(seen.size(), 6u);
    for (const auto& [order, count] : seen) {
        EXPECT_TRUE(std::is_permutation(order.begin(), order.end(), std::vector{0, 1, 2}.begin()));
        EXPECT_NEAR(count, runs / 6, runs / 30) << order[0] << order[1] << order[2];
    }
}

TEST(ExtentionMethods, ShuffleInPlaceReachesEveryOrderEvenly) {
    const test::EngineAtWork atWork; // the draws come from its generator
    Random::Seed(7);
    const int runs = 6000;
    ExpectUniformOverAllSixOrders(Orders(runs,
                                         [] {
                                             std::vector<int> v = {0, 1, 2};
                                             ExtentionMethods::Shuffle(v);
                                             return v;
                                         }),
                                  runs);
    // A new seed makes the span overload's counts independent of how many draws the vector
    // overload used.
    Random::Seed(8);
    ExpectUniformOverAllSixOrders(Orders(runs,
                                         [] {
                                             std::array<int, 3> a = {0, 1, 2};
                                             ExtentionMethods::Shuffle(std::span<int>(a));
                                             return std::vector<int>(a.begin(), a.end());
                                         }),
                                  runs);
}

// The draws Random::UpTo(n) gives after Random::Seed(seed), for the ns in that order.
std::vector<int> Draws(uint64_t seed, std::initializer_list<int> ns) {
    // Seeds the shared generator and then uses up draws, so a caller has to seed again before the
    // shuffle it wants to compare.
    Random::Seed(seed);
    std::vector<int> out;
    for (int n : ns)
        out.push_back(Random::UpTo(n));
    return out;
}

TEST(ExtentionMethods, ShuffleDrawsFromTheTopDown) {
    const test::EngineAtWork atWork; // the draws come from its generator
    // Seed 42 draws 5, 3, 3, 0, 0, 1, 1 for n = 7 down to 1 (worked from PCG32's definition).
    ASSERT_THAT(Draws(42, {7, 6, 5, 4, 3, 2, 1}), ElementsAre(5, 3, 3, 0, 0, 1, 1));
    // Entry n swaps with entry draw(n), n from the last index down to 1:
    // 0 1 2 3 4 5 6 7 -(7,5)-> 0 1 2 3 4 7 6 5 -(6,3)-> 0 1 2 6 4 7 3 5 -(5,3)-> 0 1 2 7 4 6 3 5
    // -(4,0)-> 4 1 2 7 0 6 3 5 -(3,0)-> 7 1 2 4 0 6 3 5 -(2,1)-> 7 2 1 4 0 6 3 5 -(1,1)-> same.
    Random::Seed(42);
    // Eight entries need seven draws, for n = 7 down to 1; entry 0 has nothing left to swap with.
    std::vector<int> v = {0, 1, 2, 3, 4, 5, 6, 7};
    ExtentionMethods::Shuffle(v);
    EXPECT_THAT(v, ElementsAre(7, 2, 1, 4, 0, 6, 3, 5));
}

TEST(ExtentionMethods, ShuffleCopiesLeaveTheSourceAndAreEven) {
    const test::EngineAtWork atWork; // the draws come from its generator
    const std::vector<int> source = {0, 1, 2};
    const int runs = 6000;
    Random::Seed(9);
    ExpectUniformOverAllSixOrders(
        Orders(runs, [&] { return ExtentionMethods::ShuffleListCopy(source); }), runs);
    Random::Seed(10);
    ExpectUniformOverAllSixOrders(
        Orders(runs, [&] { return ExtentionMethods::ShuffleCopy(std::span<const int>(source)); }),
        runs);
    // The lambdas above hold source by reference, so a shuffle that worked in place would show
    // here.
    EXPECT_THAT(source, ElementsAre(0, 1, 2));

    // Inside out: entry i of the source goes to draw(i), and what stood there moves to the
    // end. Seed 5 draws 0, 0, 3, 1, 4 for i = 1 up to 5 (worked from PCG32's definition):
    // 10 -> 11 10 -> 12 10 11 -> 12 10 11 13 -> 12 14 11 13 10 -> 12 14 11 13 15 10.
    ASSERT_THAT(Draws(5, {1, 2, 3, 4, 5}), ElementsAre(0, 0, 3, 1, 4));
    // Draws has moved the generator on, so the same seed is set again to replay 0, 0, 3, 1, 4.
    Random::Seed(5);
    EXPECT_THAT(ExtentionMethods::ShuffleCopy(std::vector<int>{10, 11, 12, 13, 14, 15}),
                ElementsAre(12, 14, 11, 13, 15, 10));

    // Lists with no entry or one entry have nothing to reorder and must come through unchanged.
    EXPECT_TRUE(ExtentionMethods::ShuffleListCopy(std::vector<int>{}).empty());
    EXPECT_THAT(ExtentionMethods::ShuffleListCopy(std::vector<int>{4}), ElementsAre(4));
}

TEST(ExtentionMethods, IsIndexValid) {
    const std::vector<int> v = {1, 2, 3};
    const std::array<int, 2> a = {1, 2};
    const std::tuple<int, bool> cases[] = {{-1, false}, {0, true}, {2, true}, {3, false}};
    for (const auto& [index, valid] : cases) {
        EXPECT_EQ(ExtentionMethods::IsIndexValid(v, index), valid) << index;
        // The pointer overload has to agree with the reference overload for a list that exists.
        EXPECT_EQ(ExtentionMethods::IsIndexValid(&v, index), valid) << index;
    }
    EXPECT_TRUE(ExtentionMethods::IsIndexValid(std::span<const int>(a), 1));
    EXPECT_FALSE(ExtentionMethods::IsIndexValid(std::span<const int>(a), 2));
    const std::vector<int>* none = nullptr;
    // A null list counts as having no valid index, so callers need no null check of their own.
    EXPECT_FALSE(ExtentionMethods::IsIndexValid(none, 0));
    EXPECT_FALSE(ExtentionMethods::IsIndexValid(std::vector<int>{}, 0));
}

TEST(ExtentionMethods, PopulateFillsAndReturnsTheSameArray) {
    std::vector<int> v(4, 1);
    // Comparing addresses shows that the caller's own vector comes back and not a filled copy.
    EXPECT_EQ(&ExtentionMethods::Populate(v, 7), &v);
    EXPECT_THAT(v, ElementsAre(7, 7, 7, 7));
    std::array<float, 3> a{};
    const std::span<float> s = ExtentionMethods::Populate(std::span<float>(a), 2.5f);
    EXPECT_EQ(s.data(), a.data());
    EXPECT_THAT(a, ElementsAre(2.5f, 2.5f, 2.5f));
}

TEST(ExtentionMethods, LayerMaskMatchesUtils) {
    Scene scene;
    GameObject& o = scene.CreateObject("O");
    o.SetLayer(31);
    // Layer 31 is not matched even by -1, which has all 32 bits set, so -1 does not stand for
    // every layer here.
    EXPECT_FALSE(ExtentionMethods::IsInLayerMask(o, -1));
    o.SetLayer(9);
    EXPECT_TRUE(ExtentionMethods::IsInLayerMask(o, 1 << 9));
    EXPECT_FALSE(ExtentionMethods::IsInLayerMask(o, 1 << 8));
}

} // namespace
