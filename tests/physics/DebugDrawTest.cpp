// The debug-drawing hook: every fixture's outline by kind (colliders, trigger areas) and the
// query boxes kept while query drawing is on, each drawn once.

#include "physics/PhysicsFixture.h"

#include <algorithm>
#include <tuple>

using namespace sl;
using sl::test::kBlock;

namespace {

struct Drawn {
    PhysicsDebugKind kind;
    int count;
    Vec2 min, max;
};

class Recorder : public PhysicsDebugSink {
public:
    std::vector<Drawn> drawn;
    void Outline(PhysicsDebugKind kind, const Vec2* points, int count, bool closed) override {
        EXPECT_TRUE(closed);
        Drawn d{kind, count, points[0], points[0]};
        for (int i = 1; i < count; ++i) {
            d.min = {std::min(d.min.x, points[i].x), std::min(d.min.y, points[i].y)};
            d.max = {std::max(d.max.x, points[i].x), std::max(d.max.y, points[i].y)};
        }
        drawn.push_back(d);
    }
    /// Sorted by kind, then by where they lie.
    std::vector<Drawn> Sorted() const {
        std::vector<Drawn> out = drawn;
        std::sort(out.begin(), out.end(), [](const Drawn& a, const Drawn& b) {
            return std::tuple(a.kind, a.min.x, a.min.y) < std::tuple(b.kind, b.min.x, b.min.y);
        });
        return out;
    }
};

class DebugDraw : public sl::test::PhysicsTest {};

void ExpectDrawn(const std::vector<Drawn>& got, const std::vector<Drawn>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "outline " << i);
        EXPECT_EQ(got[i].kind, want[i].kind);
        EXPECT_EQ(got[i].count, want[i].count);
        EXPECT_NEAR(got[i].min.x, want[i].min.x, 1e-3f);
        EXPECT_NEAR(got[i].min.y, want[i].min.y, 1e-3f);
        EXPECT_NEAR(got[i].max.x, want[i].max.x, 1e-3f);
        EXPECT_NEAR(got[i].max.y, want[i].max.y, 1e-3f);
    }
}

} // namespace

TEST_F(DebugDraw, ReportsCollidersTriggerAreasAndQueryBoxes) {
    Ground({"##"}, {0, -2 * kBlock});
    Crate("Crate", {0, 0}).SetGravityScale(0);
    Box(Object("Area", {100, 0}), {kBlock, kBlock}, true);
    world.SetDebugQueries(true);
    world.OverlapBox({200, 0}, {10, 20}, 30);
    world.OverlapBox({300, 0}, {10, 20}, 0);

    using K = PhysicsDebugKind;
    Recorder first;
    world.DrawDebug(first);
    // The turned query box's corners: half extents (5, 10) turned by 30 degrees.
    const float hx = 5 * 0.8660254f + 10 * 0.5f, hy = 5 * 0.5f + 10 * 0.8660254f;
    ExpectDrawn(first.Sorted(), {
                                    {K::Collider, 4, {-16, -16}, {16, 16}},
                                    {K::Collider, 4, {0, -64}, {64, -32}},
                                    {K::Trigger, 4, {84, -16}, {116, 16}},
                                    {K::Query, 4, {200 - hx, -hy}, {200 + hx, hy}},
                                    {K::Query, 4, {295, -10}, {305, 10}},
                                });

    // Query boxes are drawn once; with query drawing off none are kept.
    Recorder second;
    world.DrawDebug(second);
    EXPECT_EQ(second.drawn.size(), 3u);
    world.SetDebugQueries(false);
    world.OverlapBox({200, 0}, {10, 20}, 0);
    Recorder third;
    world.DrawDebug(third);
    EXPECT_EQ(third.drawn.size(), 3u);
    for (const Drawn& d : third.drawn)
        EXPECT_NE(d.kind, K::Query);
}

TEST_F(DebugDraw, OutlinesFollowTheBodiesAndGoWithTheirColliders) {
    Ground({"####"}, {0, -kBlock});
    Rigidbody2D& crate = Crate("Crate", {48, 100});
    Steps(90);
    Recorder landed;
    world.DrawDebug(landed);
    const std::vector<Drawn> sorted = landed.Sorted();
    ASSERT_EQ(sorted.size(), 2u);
    // The crate's outline sits on the ground's top (a polygon skin may keep it a hair above).
    const Drawn& box = sorted[0].min.y > sorted[1].min.y ? sorted[0] : sorted[1];
    EXPECT_NEAR(box.min.y, 0, 1.0f);
    EXPECT_NEAR(box.min.x, 32, 0.01f);

    crate.gameObject().GetComponent<BoxCollider2D>()->SetEnabled(false);
    Steps(1);
    Recorder after;
    world.DrawDebug(after);
    ASSERT_EQ(after.drawn.size(), 1u);
    EXPECT_FLOAT_EQ(after.drawn[0].min.y, -kBlock);
}
