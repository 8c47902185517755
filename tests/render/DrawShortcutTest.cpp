// Drawing's shortcuts on the software canvas give the pixels that SDL's own blending gives: a
// frame of one opaque colour is drawn as a blended fill written into the canvas, an opaque
// frame at its own size and full alpha is copied. Each case is drawn twice over the same
// backdrop of many colours: once from a sheet that takes the shortcut, once from the same
// sheet with its top-left pixel made transparent, which takes SDL's general blended path.

#include "render/RenderFixture.h"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace sl::test {
namespace {

struct Rgba {
    uint8_t r, g, b, a;
};
using PixelFn = std::function<Rgba(int x, int y)>;

constexpr int kCanvasW = 64, kCanvasH = 48;

class DrawShortcut : public RenderFixture {
protected:
    // Writes sprites/NAME.tga (uncompressed, 32 bits, top row first): a format whose pixels,
    // alpha included, are written exactly as given.
    void WriteTga(const std::string& name, int w, int h, const PixelFn& pixel) {
        std::ofstream out(m_assets + "/sprites/" + name + ".tga", std::ios::binary);
        const uint8_t header[18] = {0,
                                    0,
                                    2,
                                    0,
                                    0,
                                    0,
                                    0,
                                    0,
                                    0,
                                    0,
                                    0,
                                    0,
                                    static_cast<uint8_t>(w),
                                    static_cast<uint8_t>(w >> 8),
                                    static_cast<uint8_t>(h),
                                    static_cast<uint8_t>(h >> 8),
                                    32,
                                    0x28};
        out.write(reinterpret_cast<const char*>(header), sizeof header);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const Rgba p = pixel(x, y);
                const uint8_t bgra[4] = {p.b, p.g, p.r, p.a};
                out.write(reinterpret_cast<const char*>(bgra), 4);
            }
    }
    // The sheet NAME and NAME_ref, the second with its top-left pixel transparent.
    void WritePair(const std::string& name, int w, int h, const PixelFn& pixel) {
        WriteTga(name, w, h, pixel);
        WriteTga(name + "_ref", w, h, [&](int x, int y) {
            return x == 0 && y == 0 ? Rgba{0, 0, 0, 0} : pixel(x, y);
        });
    }

    // A small canvas with the backdrop drawn, then the sprite.
    std::unique_ptr<Canvas> Drawn(const std::string& sprite, const SpritePlacement& at) {
        auto c = Canvas::CreateSoftware(kCanvasW, kCanvasH);
        const DrawContext context(*c, View{{0, 0}, 1, kCanvasW, kCanvasH});
        context.DrawSprite(Sprite::Load("sprites/backdrop.tga"), {});
        context.DrawSprite(Sprite::Load(sprite), at);
        return c;
    }

    // How many pixels of the two canvases differ, leaving out a few around (skipX, skipY).
    static int Differing(const Canvas& a, const Canvas& b, int skipX = -9, int skipY = -9) {
        int differing = 0;
        for (int y = 0; y < kCanvasH; ++y)
            for (int x = 0; x < kCanvasW; ++x) {
                if (x >= skipX - 1 && x <= skipX + 3 && y >= skipY - 1 && y <= skipY + 3) continue;
                const Color p = a.PixelAt(x, y), q = b.PixelAt(x, y);
                if (p.r != q.r || p.g != q.g || p.b != q.b) ++differing;
            }
        return differing;
    }

    // The sheet drawn by its shortcut and its reference drawn by SDL give the same pixels, but
    // a few around (cornerX, cornerY), where the reference's transparent pixel lands.
    void ExpectSame(const std::string& sheet, const SpritePlacement& at, int cornerX, int cornerY) {
        const auto shortcut = Drawn("sprites/" + sheet + ".tga", at);
        SpritePlacement hidden = at;
        hidden.color.a = 0;
        EXPECT_GT(Differing(*shortcut, *Drawn("sprites/" + sheet + ".tga", hidden)), 0)
            << "the sprite drew";
        EXPECT_EQ(
            Differing(*shortcut, *Drawn("sprites/" + sheet + "_ref.tga", at), cornerX, cornerY), 0);
    }

    void SetUp() override {
        // Every channel runs through many values over the canvas.
        WriteTga("backdrop", kCanvasW, kCanvasH, [](int x, int y) {
            return Rgba{static_cast<uint8_t>(x * 37 + y * 11),
                        static_cast<uint8_t>(x * 13 + y * 71), static_cast<uint8_t>(x * y * 7 + x),
                        255};
        });
        WritePair("solid", 16, 12, [](int, int) { return Rgba{200, 90, 30, 255}; });
        WritePair("opaque", 16, 12, [](int x, int y) {
            return Rgba{static_cast<uint8_t>(x * 16), static_cast<uint8_t>(y * 20),
                        static_cast<uint8_t>(255 - x * y), 255};
        });
    }
};

TEST_F(DrawShortcut, FramesAreJudgedByTheirOwnPixels) {
    const PixelCover solid = Sprite::Load("sprites/solid.tga").Frame()->cover;
    ASSERT_TRUE(solid.solid.has_value());
    EXPECT_EQ(*solid.solid, 0xFFC85A1Eu);
    EXPECT_TRUE(solid.opaque);
    const PixelCover opaque = Sprite::Load("sprites/opaque.tga").Frame()->cover;
    EXPECT_TRUE(opaque.opaque);
    EXPECT_FALSE(opaque.solid.has_value());
    for (const char* ref : {"sprites/solid_ref.tga", "sprites/opaque_ref.tga"}) {
        const PixelCover cover = Sprite::Load(ref).Frame()->cover;
        EXPECT_FALSE(cover.opaque) << ref;
        EXPECT_FALSE(cover.solid.has_value()) << ref;
    }
    // A frame is judged by its own rectangle: the reference sheet's pixels but its first.
    WriteFile("sprites/solid_ref.json", R"({"frames": {"inner": {"rect": [1, 1, 15, 11]}}})");
    EXPECT_TRUE(Sprite::Load("sprites/solid_ref.tga#inner").Frame()->cover.solid.has_value());
}

// A frame notes the box of its pixels that are not fully transparent, from its own corner.
TEST_F(DrawShortcut, FramesNoteWhereTheirVisiblePixelsLie) {
    auto box = [](const std::string& ref) {
        const PixelBox b = Sprite::Load(ref).Frame()->cover.visible;
        return std::vector<int>{b.x, b.y, b.w, b.h};
    };
    // Three pixels seen, the rest transparent with a colour.
    WriteTga("sparse", 20, 14, [](int x, int y) {
        const bool seen = (x == 4 && y == 3) || (x == 15 && y == 9) || (x == 7 && y == 11);
        const uint8_t alpha = x == 4 ? 1 : (x == 15 ? 255 : 40);
        return Rgba{90, 10, 200, seen ? alpha : uint8_t{0}};
    });
    WriteFile("sprites/sparse.json", R"({"frames": {"inner": {"rect": [5, 2, 12, 10]}}})");
    WriteTga("clear", 8, 8, [](int, int) { return Rgba{255, 255, 255, 0}; });
    EXPECT_EQ(box("sprites/sparse.tga"), (std::vector<int>{4, 3, 12, 9}));
    EXPECT_EQ(box("sprites/sparse.tga#inner"), (std::vector<int>{2, 7, 9, 3}));
    EXPECT_EQ(box("sprites/clear.tga")[2] * box("sprites/clear.tga")[3], 0);
    EXPECT_EQ(box("sprites/opaque.tga"), (std::vector<int>{0, 0, 16, 12}));
}

struct Case {
    const char* name;
    Color tint;
    Vec2 scale{1, 1};
    Vec2 at{0, 0};
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

// Where the top-left pixel of a 16 x 12 frame centred on its placement lands.
int CornerX(const Case& c) {
    return static_cast<int>(std::lround(kCanvasW / 2.0f + c.at.x - 8 * c.scale.x));
}
int CornerY(const Case& c) {
    return static_cast<int>(std::lround(kCanvasH / 2.0f - c.at.y - 6 * c.scale.y));
}

class SolidFrame : public DrawShortcut, public testing::WithParamInterface<Case> {};

TEST_P(SolidFrame, FillsAsSdlBlendsIt) {
    const Case& c = GetParam();
    ExpectSame("solid", {c.at, 0, c.scale, c.tint}, CornerX(c), CornerY(c));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SolidFrame,
    testing::Values(Case{"half_faded", {1, 1, 1, 0.5f}},
                    Case{"faint_and_tinted", {0.9f, 0.2f, 0.5f, 0.13f}},
                    Case{"tinted_at_full_alpha", {0.3f, 0.8f, 0.6f, 1}},
                    Case{"untinted", {1, 1, 1, 1}}, Case{"scaled", {1, 1, 1, 0.7f}, {2.5f, 1.5f}},
                    Case{"over_the_edges", {0.5f, 1, 1, 0.8f}, {3, 3}, {-30, 20}}),
    [](const testing::TestParamInfo<Case>& p) { return p.param.name; });

class OpaqueFrame : public DrawShortcut, public testing::WithParamInterface<Case> {};

TEST_P(OpaqueFrame, CopiesAsSdlBlendsIt) {
    const Case& c = GetParam();
    ExpectSame("opaque", {c.at, 0, c.scale, c.tint}, CornerX(c), CornerY(c));
}

INSTANTIATE_TEST_SUITE_P(Cases, OpaqueFrame,
                         testing::Values(Case{"untinted", {1, 1, 1, 1}},
                                         Case{"tinted", {0.5f, 0.7f, 0.2f, 1}},
                                         Case{"translucent", {1, 1, 1, 0.6f}},
                                         Case{"over_the_edges", {1, 1, 1, 1}, {1, 1}, {-28, 20}}),
                         [](const testing::TestParamInfo<Case>& p) { return p.param.name; });

} // namespace
} // namespace sl::test
