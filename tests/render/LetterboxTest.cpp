// Where the canvas lands in a window, and window points mapped back onto it.

#include "platform/render/Letterbox.h"

#include <gtest/gtest.h>

namespace sl {
namespace {

TEST(Letterbox, WholeFactorWhenItFitsElseAsLargeAsFits) {
    struct Case {
        int w, h;
        Rect expected;
    } cases[] = {
        {640, 360, {0, 0, 640, 360}},      {1280, 720, {0, 0, 1280, 720}},
        {1280, 1024, {0, 152, 1280, 720}}, // bars above and below
        {1000, 700, {180, 170, 640, 360}}, // 1.56 times fits: once, bars all round
        {1920, 1080, {0, 0, 1920, 1080}},  {700, 1000, {30, 320, 640, 360}},
        {320, 200, {0, 10, 320, 180}}, // smaller than the canvas: scaled down to fit
    };
    for (const Case& c : cases)
        EXPECT_EQ(Letterbox::Fit(c.w, c.h, 640, 360).target, c.expected) << c.w << "x" << c.h;
}

TEST(Letterbox, FitFillsTheWindowKeepingTheShape) {
    EXPECT_EQ(Letterbox::Fit(1000, 700, 640, 360, false).target, (Rect{0, 68, 1000, 563}));
    EXPECT_EQ(Letterbox::Fit(1920, 1200, 640, 360, false).target, (Rect{0, 60, 1920, 1080}));
}

TEST(Letterbox, WindowPointsMapBackAndBarsFallOutside) {
    const Letterbox box = Letterbox::Fit(1280, 1024, 640, 360);
    EXPECT_EQ(box.ToCanvas({0, 152}, 640, 360), (Vec2{0, 0}));
    EXPECT_EQ(box.ToCanvas({640, 512}, 640, 360), (Vec2{320, 180}));
    EXPECT_EQ(box.ToCanvas({1279, 871}, 640, 360), (Vec2{639.5f, 359.5f}));
    EXPECT_LT(box.ToCanvas({640, 100}, 640, 360).y, 0);
    EXPECT_GT(box.ToCanvas({640, 1000}, 640, 360).y, 360);
}

} // namespace
} // namespace sl
