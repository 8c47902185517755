// A turned or mirrored copy written into a software canvas gives the pixels SDL's software
// renderer gives for the same `SDL_RenderCopyEx`, to the bit (alpha included): angles general
// and whole quarter turns, mirrors, stretched and shrunk frames, frames inside a sheet, tints,
// pivots and placements that clip, frames with a transparent border and hole told or not told
// where their visible pixels lie. The row-by-row runs give the runs the division gives.

#include "platform/render/TurnedBlit.h"
#include "platform/render/AxisRun.h"
#include "platform/render/SoftwareFill.h"
#include "render/SurfacePattern.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <ostream>
#include <random>

namespace sl::test {
namespace {

constexpr int kW = 96, kH = 80;
constexpr SDL_Color kWhite{255, 255, 255, 255};

// What SDL's software renderer draws for the copy over the backdrop.
SurfacePtr SdlDrawn(SDL_Surface& sheet, const TurnedCopy& c) {
    return SdlReference(sheet, kW, kH, c.tint, [&](SDL_Renderer* r, SDL_Texture* t) {
        const int flip = (c.flipX ? SDL_FLIP_HORIZONTAL : 0) | (c.flipY ? SDL_FLIP_VERTICAL : 0);
        SDL_RenderCopyEx(r, t, &c.src, &c.dst, c.angle, &c.pivot,
                         static_cast<SDL_RendererFlip>(flip));
    });
}

enum class Sheet {
    Pattern,  // many alphas, 0 and 255 among them
    Opaque,   // every alpha 255
    Bordered, // the pattern with a transparent border (3, 2, 5 and 1 pixels wide) and hole
    Clear,    // every alpha 0
};

struct Case {
    const char* name;
    TurnedCopy copy;
    Sheet sheet = Sheet::Pattern;
    bool lands = true; // whether any of it lands on the canvas
};

// The sheet's pixels, its colours kept where the alpha is cleared.
SurfacePtr SheetOf(Sheet kind) {
    SurfacePtr sheet = Pattern(32, 24, 90, kind == Sheet::Opaque);
    auto clear = [](int x, int y) {
        const bool border = x < 3 || x >= 27 || y < 2 || y >= 23;
        const bool hole = x >= 12 && x < 20 && y >= 9 && y < 15;
        return border || hole;
    };
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 32; ++x)
            if (kind == Sheet::Clear || (kind == Sheet::Bordered && clear(x, y)))
                static_cast<uint8_t*>(sheet->pixels)[y * sheet->pitch + x * 4 + 3] = 0;
    return sheet;
}

// The smallest box of the frame `src` holding all its pixels that are not fully transparent,
// from its top-left corner.
SDL_Rect VisibleOf(const SDL_Surface& sheet, const SDL_Rect& src) {
    int left = src.w, right = 0, top = src.h, bottom = 0;
    for (int y = 0; y < src.h; ++y)
        for (int x = 0; x < src.w; ++x)
            if (PixelOf(sheet, src.x + x, src.y + y) >> 24) {
                left = std::min(left, x);
                right = std::max(right, x + 1);
                top = std::min(top, y);
                bottom = std::max(bottom, y + 1);
            }
    return right > left ? SDL_Rect{left, top, right - left, bottom - top} : SDL_Rect{0, 0, 0, 0};
}

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

// A 32 x 24 sheet drawn whole at its own size at (30, 28), turned about its centre.
TurnedCopy Whole(double angle, SDL_Color tint = kWhite) {
    return {{0, 0, 32, 24}, {30, 28, 32, 24}, {16, 12}, angle, false, false, tint};
}

TurnedCopy With(TurnedCopy c, void (*change)(TurnedCopy&)) {
    change(c);
    return c;
}

class TurnedBlitCase : public testing::TestWithParam<Case> {};

TEST_P(TurnedBlitCase, MatchesSdl) {
    const Case& c = GetParam();
    SurfacePtr sheet = SheetOf(c.sheet);
    SurfacePtr expected = SdlDrawn(*sheet, c.copy);
    // An opaque sheet is drawn both blended and, told that it is opaque, copied; every sheet
    // both without and with where its visible pixels lie.
    for (const bool told : {false, c.sheet == Sheet::Opaque})
        for (const bool bounded : {false, true}) {
            TurnedCopy copy = c.copy;
            copy.opaque = told;
            if (bounded) copy.visible = VisibleOf(*sheet, copy.src);
            SurfacePtr drawn = Pattern(kW, kH, 3, false);
            SurfacePtr before = Pattern(kW, kH, 3, false);
            ASSERT_TRUE(TurnedBlit(*sheet, copy, *drawn));
            EXPECT_EQ(Differing(*drawn, *expected), 0)
                << "told opaque: " << told << ", told its visible box: " << bounded;
            EXPECT_EQ(Differing(*drawn, *before) > 0, c.lands);
        }
}

INSTANTIATE_TEST_SUITE_P(
    Angles, TurnedBlitCase,
    testing::Values(Case{"eighth_turn", Whole(45)}, Case{"slight", Whole(5)},
                    Case{"back_a_little", Whole(-30)}, Case{"steep", Whole(137.5)},
                    Case{"near_a_quarter", Whole(89.9999)}, Case{"past_a_quarter", Whole(90.0001)},
                    Case{"quarter", Whole(90)}, Case{"back_a_quarter", Whole(-90)},
                    Case{"half", Whole(180)}, Case{"three_quarters", Whole(270)},
                    Case{"full", Whole(360)}, Case{"past_full", Whole(405)},
                    Case{"many_turns", Whole(-1234.5)},
                    Case{"opaque_sheet", Whole(33), Sheet::Opaque},
                    Case{"opaque_sheet_quarter", Whole(-270), Sheet::Opaque}),
    [](const testing::TestParamInfo<Case>& p) { return p.param.name; });

INSTANTIATE_TEST_SUITE_P(
    TintsAndMirrors, TurnedBlitCase,
    testing::Values(
        Case{"faded", Whole(20, {255, 255, 255, 128})},
        Case{"tinted_opaque_alpha", Whole(-61, {200, 90, 30, 255})},
        Case{"tinted_and_faint", Whole(180, {30, 250, 120, 13})},
        Case{"faded_opaque_sheet", Whole(75, {255, 255, 255, 179}), Sheet::Opaque},
        Case{"tinted_and_faded_opaque_sheet", Whole(-200, {200, 90, 30, 140}), Sheet::Opaque},
        Case{"tinted_opaque_sheet", Whole(110, {40, 255, 170, 255}), Sheet::Opaque},
        Case{"mirrored_unturned", With(Whole(0), [](TurnedCopy& c) { c.flipX = true; })},
        Case{"upside_down_unturned", With(Whole(-0.0), [](TurnedCopy& c) { c.flipY = true; })},
        Case{"mirrored_turned", With(Whole(60, {255, 255, 255, 200}),
                                     [](TurnedCopy& c) { c.flipX = c.flipY = true; })},
        Case{"mirrored_quarter", With(Whole(90), [](TurnedCopy& c) { c.flipX = true; })},
        Case{"flipped_three_quarters", With(Whole(270), [](TurnedCopy& c) { c.flipY = true; })}),
    [](const testing::TestParamInfo<Case>& p) { return p.param.name; });

INSTANTIATE_TEST_SUITE_P(
    SizesAndPlaces, TurnedBlitCase,
    testing::Values(
        Case{"frame_of_sheet", {{5, 3, 13, 9}, {40, 30, 13, 9}, {6, 4}, 33, false, false, kWhite}},
        Case{"odd_frame_quarter",
             {{5, 3, 13, 9}, {40, 30, 13, 9}, {6, 4}, 90, false, true, kWhite}},
        Case{"stretched", {{0, 0, 32, 24}, {10, 8, 70, 50}, {35, 25}, 20, false, false, kWhite}},
        Case{"stretched_mirrored_quarter",
             {{2, 1, 20, 15}, {20, 10, 45, 38}, {22, 19}, -90, true, false, {255, 200, 100, 220}}},
        Case{"shrunk", {{0, 0, 32, 24}, {40, 30, 19, 14}, {9, 7}, 200, false, false, kWhite}},
        Case{"shrunk_to_two_pixels",
             {{0, 0, 32, 24}, {40, 30, 2, 2}, {1, 1}, 45, false, false, kWhite}},
        Case{"pivot_at_corner",
             {{0, 0, 32, 24}, {40, 30, 32, 24}, {0, 0}, 75, false, false, kWhite}},
        Case{"pivot_outside",
             {{0, 0, 32, 24}, {30, 20, 32, 24}, {-10, 40}, -50, false, false, kWhite}},
        Case{"over_top_left",
             {{0, 0, 32, 24}, {-20, -15, 32, 24}, {16, 12}, 30, false, false, kWhite}},
        Case{"over_bottom_right",
             {{0, 0, 32, 24}, {80, 66, 32, 24}, {16, 12}, -150, false, false, {90, 255, 255, 230}}},
        Case{"over_left_and_right",
             {{0, 0, 32, 24}, {-30, 20, 160, 24}, {80, 12}, 8, false, false, kWhite}},
        Case{"off_the_canvas",
             {{0, 0, 32, 24}, {200, -100, 32, 24}, {16, 12}, 45, false, false, kWhite},
             Sheet::Pattern,
             false}),
    [](const testing::TestParamInfo<Case>& p) { return p.param.name; });

INSTANTIATE_TEST_SUITE_P(
    Bordered, TurnedBlitCase,
    testing::Values(Case{"turned", Whole(33), Sheet::Bordered},
                    Case{"faded", Whole(-112, {255, 255, 255, 179}), Sheet::Bordered},
                    Case{"tinted", Whole(250, {200, 90, 30, 255}), Sheet::Bordered},
                    Case{"quarter", Whole(90), Sheet::Bordered},
                    Case{"mirrored_half", With(Whole(180), [](TurnedCopy& c) { c.flipX = true; }),
                         Sheet::Bordered},
                    Case{"stretched_flipped",
                         {{0, 0, 32, 24}, {10, 8, 70, 50}, {35, 25}, 20, false, true, kWhite},
                         Sheet::Bordered},
                    Case{"shrunk",
                         {{0, 0, 32, 24}, {40, 30, 13, 10}, {6, 5}, 200, true, false, kWhite},
                         Sheet::Bordered},
                    Case{"frame_across_the_border",
                         {{1, 1, 14, 12}, {40, 30, 14, 12}, {7, 6}, -41, false, false, kWhite},
                         Sheet::Bordered},
                    Case{"over_left_and_right",
                         {{0, 0, 32, 24}, {-30, 20, 160, 24}, {80, 12}, 8, false, false, kWhite},
                         Sheet::Bordered},
                    Case{"all_transparent", Whole(45, {255, 255, 255, 128}), Sheet::Clear, false},
                    Case{"all_transparent_frame",
                         {{0, 0, 3, 24}, {40, 30, 3, 24}, {1, 12}, 60, false, false, kWhite},
                         Sheet::Bordered,
                         false}),
    [](const testing::TestParamInfo<Case>& p) { return p.param.name; });

// Copies whose fixed point SDL could not hold, and frames that are not inside their sheet, are
// left to SDL: nothing is drawn.
TEST(TurnedBlit, LeavesOversizedCopiesToSdl) {
    SurfacePtr sheet = Pattern(32, 24, 90, false);
    SurfacePtr drawn = Pattern(kW, kH, 3, false);
    SurfacePtr before = Pattern(kW, kH, 3, false);
    const TurnedCopy cases[] = {
        {{0, 0, 32, 24}, {0, 0, 5000, 24}, {16, 12}, 45, false, false, kWhite},
        {{0, 0, 32, 24}, {0, 0, 32, 24}, {16, -9000}, 45, false, false, kWhite},
        {{0, 0, 32, 24}, {0, 0, 32, 24}, {16, 12}, 4e9, false, false, kWhite},
        {{1, 0, 32, 24}, {0, 0, 32, 24}, {16, 12}, 45, false, false, kWhite}, // past the sheet
    };
    for (const TurnedCopy& c : cases)
        EXPECT_FALSE(TurnedBlit(*sheet, c, *drawn));
    EXPECT_EQ(Differing(*drawn, *before), 0);
}

// The pixels x of [left, right) at which low <= start + x * step <= high, by dividing, as a
// row's run was found before it was walked from the last row's; {0, 0} when there are none.
std::pair<int64_t, int64_t> DividedRun(int start, int step, int64_t low, int64_t high, int left,
                                       int right) {
    int64_t lo = left, hi = right;
    if (step == 0) {
        if (start < low || start > high) hi = lo;
    } else {
        const double from = step > 0 ? static_cast<double>(low - start) / step
                                     : static_cast<double>(start - high) / -step;
        const double to = step > 0 ? static_cast<double>(high - start) / step
                                   : static_cast<double>(start - low) / -step;
        lo = std::max(lo, static_cast<int64_t>(std::ceil(from)));
        hi = std::min(hi, static_cast<int64_t>(std::floor(to)) + 1);
    }
    return hi > lo ? std::pair{lo, hi} : std::pair<int64_t, int64_t>{0, 0};
}

// Rows as a turned copy samples them: a step of the turn's fixed-point cosine (or sine),
// mirrored or not, starts on a line of twice their value in the row, truncated (a half makes
// the moves from row to row differ by one), now and then a row anywhere else; a frame's range
// of up to 2,048 pixels in fixed point, sometimes empty, and a box that may cut it.
TEST(AxisRun, GivesTheDividedRunOnEveryRow) {
    constexpr int kOne = 1 << 16;
    std::mt19937 random(2026);
    auto uniform = [&](int64_t a, int64_t b) {
        return std::uniform_int_distribution<int64_t>(a, b)(random);
    };
    int rows = 0, nonEmpty = 0;
    for (int n = 0; n < 20000; ++n) {
        const double angle = n % 8 == 0 ? 90.0 * static_cast<double>(uniform(-4, 4))
                                        : std::uniform_real_distribution(-720.0, 720.0)(random);
        const double radians = angle * std::numbers::pi / 180;
        const int mirror = uniform(0, 1) ? -1 : 1;
        const int step = mirror * static_cast<int>(std::cos(radians) * 65536.0);
        const int64_t perRow = 2 * static_cast<int64_t>(std::sin(radians) * 65536.0);
        const int64_t first = uniform(0, 2048),
                      last = std::min<int64_t>(2048, first + uniform(0, 64));
        const int64_t low = first * kOne, high = last * kOne - 1;
        const int left = static_cast<int>(uniform(-100, 100));
        const int right = left + static_cast<int>(uniform(0, 3000));
        int64_t at = uniform(-(int64_t{1} << 28), int64_t{1} << 28);
        auto startOf = [&](int y) { return static_cast<int>((at + perRow * y) / 2); };
        AxisRun run(step, low, high, startOf(0));
        for (int y = 0; y < 60; ++y) {
            if (y % 17 == 16) at = uniform(-(int64_t{1} << 28), int64_t{1} << 28);
            const int start = startOf(y);
            run.Next(start);
            const int64_t lo = std::max<int64_t>(left, run.Lo());
            const int64_t hi = std::min<int64_t>(right, run.Hi());
            const auto walked = hi > lo ? std::pair{lo, hi} : std::pair<int64_t, int64_t>{0, 0};
            ASSERT_EQ(walked, DividedRun(start, step, low, high, left, right))
                << "angle " << angle << " step " << step << " row " << y << " start " << start;
            ++rows;
            nonEmpty += hi > lo;
        }
    }
    EXPECT_GT(nonEmpty, rows / 10) << "the table has rows with pixels in them";
}

} // namespace
} // namespace sl::test
