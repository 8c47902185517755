// The timing of Box2D's step inside the layer's, as the benchmarks read it: only while asked
// for, and it belongs to the latest step alone, so a step that had no time, or a fresh world,
// reads 0 rather than an older figure.

#include "physics/PhysicsFixture.h"

using namespace sl;
using sl::test::kBlock;

namespace {
class StepTiming : public sl::test::PhysicsTest {};
} // namespace

TEST_F(StepTiming, BelongsToTheLatestTimedStepOnly) {
    EXPECT_EQ(world.LastBox2DStepMicros(), 0) << "before any step";
    Ground({"##########"}, {-5 * kBlock, -kBlock});
    for (int i = 0; i < 100; ++i) {
        const float column = static_cast<float>(i % 10 - 5), row = static_cast<float>(i / 10);
        Crate("Crate" + std::to_string(i), {column * kBlock / 2, row * kBlock / 2});
    }
    Steps(1);
    EXPECT_EQ(world.LastBox2DStepMicros(), 0) << "not timed unless asked";
    world.TimeBox2DSteps(true);
    Steps(1);
    EXPECT_GT(world.LastBox2DStepMicros(), 0);
    world.FixedStep(0);
    EXPECT_EQ(world.LastBox2DStepMicros(), 0) << "a step with no time steps no Box2D world";
    Steps(1);
    ASSERT_GT(world.LastBox2DStepMicros(), 0);
    world.Reset();
    EXPECT_EQ(world.LastBox2DStepMicros(), 0) << "a fresh world has not stepped";
    Steps(1);
    EXPECT_GT(world.LastBox2DStepMicros(), 0) << "the timing outlasts a reset";
    world.TimeBox2DSteps(false);
    Steps(1);
    EXPECT_EQ(world.LastBox2DStepMicros(), 0) << "off again";
}
