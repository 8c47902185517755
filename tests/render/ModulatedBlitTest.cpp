// The modulated blit written into a software canvas gives the pixels SDL's software renderer
// gives for the same texture copy, to the bit, for tints and placements that clip.

#include "platform/render/SoftwareFill.h"
#include "render/SurfacePattern.h"

#include <gtest/gtest.h>

namespace sl::test {
namespace {

// Larger than the 32 x 24 sheet, so a whole sheet can land inside, yet small enough for the last
// cases to run over an edge.
constexpr int kW = 48, kH = 40;

// What SDL's software renderer draws for the copy.
SurfacePtr SdlDrawn(SDL_Surface& sheet, SDL_Rect src, SDL_Point at, SDL_Color tint) {
    // The destination rectangle takes its size from the source, so SDL never scales here. That
    // matches ModulatedBlit, which is given only a point to draw at.
    return SdlReference(sheet, kW, kH, tint, [&](SDL_Renderer* r, SDL_Texture* t) {
        const SDL_Rect dst{at.x, at.y, src.w, src.h};
        SDL_RenderCopy(r, t, &src, &dst);
    });
}

// One blit: `src` is in sheet pixels, `at` is where its top-left corner lands on the canvas and
// may be negative. `name` ends up in the test's name, so it must be unique and hold only letters,
// digits and underscores.
struct Case {
    const char* name;
    SDL_Color tint;
    SDL_Rect src;
    SDL_Point at;
    bool opaqueSheet;
};

class ModulatedBlitCase : public testing::TestWithParam<Case> {};

TEST_P(ModulatedBlitCase, MatchesSdl) {
    const Case& c = GetParam();
    SurfacePtr sheet = Pattern(32, 24, 90, c.opaqueSheet);
    SurfacePtr expected = SdlDrawn(*sheet, c.src, c.at, c.tint);
    SurfacePtr drawn = Pattern(kW, kH, 3, false);
    // Built with the same arguments as `drawn` and left untouched, to show that the blit changed
    // something. Without it, a case where neither side draws would pass.
    SurfacePtr before = Pattern(kW, kH, 3, false);
    ModulatedBlit(*sheet, c.src, *drawn, c.at, c.tint);
    EXPECT_EQ(Differing(*drawn, *expected), 0);
    EXPECT_GT(Differing(*drawn, *before), 0) << "the blit drew";
}

// The two clipped cases leave part of the sheet visible: at (-7, -5) it is 25 x 19 pixels, at (30,
// 25) it is 18 x 15. The narrow case copies the last two columns of the sheet.
INSTANTIATE_TEST_SUITE_P(
    Cases, ModulatedBlitCase,
    testing::Values(Case{"faded", {255, 255, 255, 128}, {0, 0, 32, 24}, {5, 7}, false},
                    Case{"tinted_opaque_alpha", {200, 90, 30, 255}, {0, 0, 32, 24}, {8, 2}, false},
                    Case{"tinted_and_faint", {30, 250, 120, 13}, {0, 0, 32, 24}, {1, 1}, false},
                    Case{"opaque_sheet_faded", {255, 255, 255, 77}, {0, 0, 32, 24}, {3, 9}, true},
                    Case{"part_of_sheet", {180, 180, 255, 200}, {5, 3, 13, 9}, {20, 20}, false},
                    Case{"narrower_than_four", {255, 40, 200, 250}, {30, 0, 2, 24}, {9, 4}, false},
                    Case{"over_top_left", {255, 128, 255, 160}, {0, 0, 32, 24}, {-7, -5}, false},
                    Case{
                        "over_bottom_right", {90, 255, 255, 230}, {0, 0, 32, 24}, {30, 25}, false}),
    [](const testing::TestParamInfo<Case>& p) { return p.param.name; });

} // namespace
} // namespace sl::test
