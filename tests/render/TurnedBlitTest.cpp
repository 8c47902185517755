// A turned or mirrored copy written into a software canvas gives the pixels SDL's software
// renderer gives for the same `SDL_RenderCopyEx`, to the bit (alpha included): angles general
// and whole quarter turns, mirrors, stretched and shrunk frames, frames inside a sheet, tints,
// pivots and placements that clip.

#include "platform/render/TurnedBlit.h"
#include "platform/render/SoftwareFill.h"
#include "render/SurfacePattern.h"

#include <gtest/gtest.h>

#include <ostream>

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

struct Case {
    const char* name;
    TurnedCopy copy;
    bool opaqueSheet = false;
    bool lands = true; // whether any of it lands on the canvas
};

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
    SurfacePtr sheet = Pattern(32, 24, 90, c.opaqueSheet);
    SurfacePtr expected = SdlDrawn(*sheet, c.copy);
    // An opaque sheet is drawn both blended and, told that it is opaque, copied.
    for (const bool told : {false, c.opaqueSheet}) {
        TurnedCopy copy = c.copy;
        copy.opaque = told;
        SurfacePtr drawn = Pattern(kW, kH, 3, false);
        SurfacePtr before = Pattern(kW, kH, 3, false);
        ASSERT_TRUE(TurnedBlit(*sheet, copy, *drawn));
        EXPECT_EQ(Differing(*drawn, *expected), 0) << "told opaque: " << told;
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
                    Case{"many_turns", Whole(-1234.5)}, Case{"opaque_sheet", Whole(33), true},
                    Case{"opaque_sheet_quarter", Whole(-270), true}),
    [](const testing::TestParamInfo<Case>& p) { return p.param.name; });

INSTANTIATE_TEST_SUITE_P(
    TintsAndMirrors, TurnedBlitCase,
    testing::Values(
        Case{"faded", Whole(20, {255, 255, 255, 128})},
        Case{"tinted_opaque_alpha", Whole(-61, {200, 90, 30, 255})},
        Case{"tinted_and_faint", Whole(180, {30, 250, 120, 13})},
        Case{"faded_opaque_sheet", Whole(75, {255, 255, 255, 179}), true},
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
             false,
             false}),
    [](const testing::TestParamInfo<Case>& p) { return p.param.name; });

// Copies whose fixed point SDL could not hold are left to SDL: nothing is drawn.
TEST(TurnedBlit, LeavesOversizedCopiesToSdl) {
    SurfacePtr sheet = Pattern(32, 24, 90, false);
    SurfacePtr drawn = Pattern(kW, kH, 3, false);
    SurfacePtr before = Pattern(kW, kH, 3, false);
    const TurnedCopy cases[] = {
        {{0, 0, 32, 24}, {0, 0, 5000, 24}, {16, 12}, 45, false, false, kWhite},
        {{0, 0, 32, 24}, {0, 0, 32, 24}, {16, -9000}, 45, false, false, kWhite},
        {{0, 0, 32, 24}, {0, 0, 32, 24}, {16, 12}, 4e9, false, false, kWhite},
    };
    for (const TurnedCopy& c : cases)
        EXPECT_FALSE(TurnedBlit(*sheet, c, *drawn));
    EXPECT_EQ(Differing(*drawn, *before), 0);
}

} // namespace
} // namespace sl::test
