// Sprites drawn headless, checked by their pixels.

#include "render/RenderFixture.h"

#include "platform/base/Log.h"

#include <fstream>
#include <vector>

namespace sl::test {
namespace {

class SpriteDraw : public RenderFixture {};

TEST_F(SpriteDraw, HigherSortingOrderDrawsOverLowerWhateverTheSceneOrder) {
    WriteSheet("red", 20, 20, kRed, kRed);
    WriteSheet("blue", 20, 20, kBlue, kBlue);
    AddSprite("Top", "sprites/red.png", {0, 0}, 5);
    // Top covers x from -10 to 10 and Under from -5 to 15, so both lie at 2 and only Under at 12.
    // Under is created later, so scene order alone would put it on top.
    AddSprite("Under", "sprites/blue.png", {5, 0}, 1);
    // Same order: the later object in the scene is drawn last.
    AddSprite("A", "sprites/red.png", {100, 0}, 0);
    AddSprite("B", "sprites/blue.png", {105, 0}, 0);
    Draw();
    EXPECT_TRUE(Near(At({2, 0}), kRed));    // overlap: order 5 wins
    EXPECT_TRUE(Near(At({12, 0}), kBlue));  // blue alone
    EXPECT_TRUE(Near(At({102, 0}), kBlue)); // overlap, equal orders: scene order
    EXPECT_TRUE(Near(At({50, 50}), kBlack));
}

TEST_F(SpriteDraw, NegativeScaleAndFlipMirror) {
    // Each half is 10 units wide, so points 5 units either side of an object's centre fall in the
    // middle of a half, away from the seam.
    WriteSheet("halves", 20, 10, kRed, kGreen); // red left half, green right half
    SpriteRenderer& plain = AddSprite("Plain", "sprites/halves.png", {-100, 0});
    SpriteRenderer& mirrored = AddSprite("Mirrored", "sprites/halves.png", {0, 0});
    // A negative scale mirrors through the transform, while SetFlipX below is a setting of the
    // renderer; both must give the same picture.
    mirrored.transform().SetLocalScale({-1, 1, 1});
    SpriteRenderer& flipped = AddSprite("Flipped", "sprites/halves.png", {100, 0});
    flipped.SetFlipX(true);
    Draw();
    EXPECT_TRUE(Near(At({-105, 0}), kRed));
    EXPECT_TRUE(Near(At({-95, 0}), kGreen));
    EXPECT_TRUE(Near(At({-5, 0}), kGreen));
    EXPECT_TRUE(Near(At({5, 0}), kRed));
    EXPECT_TRUE(Near(At({95, 0}), kGreen));
    EXPECT_TRUE(Near(At({105, 0}), kRed));
    (void)plain;
}

TEST_F(SpriteDraw, TheViewFollowsTheCameraAndItsSize) {
    WriteSheet("red", 10, 10, kRed, kRed);
    AddSprite("Box", "sprites/red.png", {0, 0});
    cameraObject.transform().SetPosition({100, 50, -10});
    Draw();
    // The box is 100 units left of and 50 below the view's centre (320, 180).
    EXPECT_TRUE(Near(Pixel(220, 230), kRed));
    EXPECT_TRUE(Near(Pixel(320, 180), kBlack));

    cameraObject.transform().SetPosition({0, 0, -10});
    cameraObject.GetComponent<Camera>()->SetOrthographicSize(90); // two pixels a unit
    Draw();
    // An orthographic size of 90 is half the view's height, so 180 units fill 360 pixels. The box
    // reaches 5 units from its centre, which is 10 pixels: 9 is inside, 11 is outside.
    EXPECT_TRUE(Near(Pixel(320 + 9, 180), kRed));
    EXPECT_TRUE(Near(Pixel(320 + 11, 180), kBlack));
}

TEST_F(SpriteDraw, DisabledRenderersAndInactiveObjectsAreNotDrawn) {
    WriteSheet("red", 10, 10, kRed, kRed);
    AddSprite("Off", "sprites/red.png", {0, 0}).SetEnabled(false);
    AddSprite("Hidden", "sprites/red.png", {50, 0}).gameObject().SetActive(false);
    SpriteRenderer& clear = AddSprite("Clear", "sprites/red.png", {100, 0});
    // Enabled and active, but with zero alpha it must leave the background as it was.
    clear.SetColor({1, 1, 1, 0});
    Draw();
    EXPECT_TRUE(Near(At({0, 0}), kBlack));
    EXPECT_TRUE(Near(At({50, 0}), kBlack));
    EXPECT_TRUE(Near(At({100, 0}), kBlack));
}

TEST_F(SpriteDraw, ColourTintsTheSprite) {
    WriteSheet("white", 10, 10, kWhite, kWhite);
    AddSprite("Tinted", "sprites/white.png", {0, 0}).SetColor({0, 1, 0, 1});
    Draw();
    EXPECT_TRUE(Near(At({0, 0}), kGreen));
}

TEST_F(SpriteDraw, GuiLayerIgnoresTheCamera) {
    WriteSheet("red", 10, 10, kRed, kRed);
    // On this layer the canvas centre is the origin at one pixel a unit, with y up: x = 320 - 300
    // = 20 and y = 180 - 160 = 20. Through the camera, which is moved far away next, the sprite
    // would be off the canvas.
    AddSprite("Hud", "sprites/red.png", {-300, 160}).gameObject().SetLayer(SceneDrawer::kGuiLayer);
    cameraObject.transform().SetPosition({1000, 1000, 0});
    Draw();
    EXPECT_TRUE(Near(Pixel(20, 20), kRed));
}

TEST_F(SpriteDraw, FramesOfASheetWithPivotAndPixelsPerUnit) {
    WriteSheet("sheet", 20, 10, kRed, kGreen);
    // A JSON file with the sheet's name, beside the PNG, names its frames. Its 2 pixels a unit
    // override the fixture's 1, so a 10 pixel frame is 5 units wide. It has to be written before
    // the first Load, since loaded sheets are kept.
    WriteFile("sprites/sheet.json", R"({"pixelsPerUnit": 2, "frames": {
        "left": {"rect": [0, 0, 10, 10], "pivot": [0, 0]},
        "right": {"rect": [10, 0, 10, 10]}}})");
    const Sprite left = Sprite::Load("sprites/sheet.png#left");
    EXPECT_EQ(left.Size(), (Vec2{5, 5}));
    EXPECT_EQ(left, Sprite::Load("sprites/sheet.png#left")); // loaded once, shared
    SpriteRenderer& r = AddSprite("Left", "sprites/sheet.png#left", {0, 0});
    EXPECT_EQ(r.Bounds(), (Rect{0, 0, 5, 5})); // pivot at the bottom-left corner
    r.transform().SetLocalScale({2, 1, 1});
    // Scaling works about the pivot, so the left edge stays at 0 and only the right one moves,
    // from 5 to 10. The point at x = 8 below is therefore red only because of the scale.
    EXPECT_EQ(r.Bounds(), (Rect{0, 0, 10, 5}));
    // This frame names no pivot and gets its centre, so it covers x from -22.5 to -17.5.
    AddSprite("Right", "sprites/sheet.png#right", {-20, 0});
    Draw();
    EXPECT_TRUE(Near(At({8, 3}), kRed));
    EXPECT_TRUE(Near(At({-20, 0}), kGreen));
    EXPECT_TRUE(Near(At({-17, 0}), kBlack)); // 5 units wide around its centre
}

// The 20 x 4 bar stands upright after a quarter turn about (10, 0), so it covers x from 8 to 12
// and y from -10 to 10. Of the two pixels checked, (10, 8) is covered only when turned and (16, 0)
// only when not.
TEST_F(SpriteDraw, TurnedSpriteBoundsCoverTheTurnedBox) {
    WriteSheet("bar", 20, 4, kRed, kRed);
    SpriteRenderer& r = AddSprite("Bar", "sprites/bar.png", {10, 0});
    r.transform().SetLocalRotation(90);
    const Rect b = r.Bounds();
    EXPECT_NEAR(b.x, 8, 1e-4);
    EXPECT_NEAR(b.width, 4, 1e-4);
    EXPECT_NEAR(b.y, -10, 1e-4);
    EXPECT_NEAR(b.height, 20, 1e-4);
    Draw();
    EXPECT_TRUE(Near(At({10, 8}), kRed));
    EXPECT_TRUE(Near(At({16, 0}), kBlack));
}

TEST_F(SpriteDraw, MissingOrBrokenFilesGiveAPlaceholderAndOneErrorLine) {
    std::vector<std::string> lines;
    Log::SetSink([&](LogLevel, std::string_view t) { lines.emplace_back(t); });
    WriteFile("sprites/broken.png", "not a png");
    // This sheet is good but has no ok.json, so asking for a named frame must complain about the
    // JSON file and not the image.
    WriteSheet("ok", 4, 4, kRed, kRed);
    WriteSheet("odd", 4, 4, kRed, kRed);
    // For "halves", 0.5 + 3.5 = 4 just fits the 4 pixel sheet, but rounding gives start 1 and size
    // 4, ending at 5. "inner" rounds to start 1 and size 3, ending at 4, so it loads.
    WriteFile("sprites/odd.json", R"({"frames": {"short": {"rect": [0, 0, 4]},
        "word": {"rect": [0, 0, "4", 4]}, "tilted": {"rect": [0, 0, 4, 4], "pivot": [0]},
        "halves": {"rect": [0.5, 0.5, 3.5, 3.5]}, "inner": {"rect": [0.5, 0, 3, 4]}}})");
    struct Case {
        std::string reference, mentions;
    } cases[] = {{"sprites/missing.png", "file not found"},
                 {"sprites/broken.png", "cannot decode"},
                 {"sprites/ok.png#nope", "ok.json"},
                 {"../outside.png", "inside assets/"},
                 {"sprites/odd.png#short", "frames.short.rect: expected a list of 4 numbers"},
                 {"sprites/odd.png#word", "frames.word.rect[2]: expected a number"},
                 {"sprites/odd.png#tilted", "frames.tilted.pivot: expected a list of 2 numbers"},
                 // Inside the sheet as read, but its whole pixels (half pixels round outwards)
                 // reach a column and a row past it.
                 {"sprites/odd.png#halves", "lies outside"}};
    for (const Case& c : cases) {
        lines.clear();
        const Sprite s = Sprite::Load(c.reference);
        EXPECT_TRUE(s.IsPlaceholder()) << c.reference;
        // An ASSERT, because the checks below read lines[0].
        ASSERT_EQ(lines.size(), 1u) << c.reference;
        EXPECT_NE(lines[0].find(c.reference), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(c.mentions), std::string::npos) << lines[0];
        // The failure is remembered as well as a success would be; otherwise a sprite asked for
        // again and again would fill the log.
        Sprite::Load(c.reference); // cached: no second line
        EXPECT_EQ(lines.size(), 1u);
    }
    EXPECT_FALSE(Sprite::Load("sprites/odd.png#inner").IsPlaceholder()); // rounds to 1..4
    // The sink refers to the local `lines`, so it is taken off before the vector goes away.
    Log::SetSink({});
    AddSprite("Placeholder", "sprites/missing.png", {0, 0});
    Draw(); // draws the checker rather than failing
    // One square of the checker may itself be near black, so two points 4 units apart are sampled
    // and only one of them has to differ from the background.
    EXPECT_FALSE(Near(At({-6, 6}), kBlack) && Near(At({-2, 6}), kBlack));
}

TEST_F(SpriteDraw, EveryFrameOfASheetThatCannotLoadIsAPlaceholderUnderOneLine) {
    std::vector<std::string> lines;
    Log::SetSink([&](LogLevel, std::string_view t) { lines.emplace_back(t); });
    // Only the signature that opens a PNG file, with no image after it: the file exists and looks
    // like a PNG, but cannot be decoded.
    WriteFile("sprites/cut.png", "\x89PNG\r\n\x1a\n");
    for (const std::string sheet : {"sprites/cut.png", "sprites/gone.png"}) {
        lines.clear();
        // Two named frames and the whole sheet, three different references to one file.
        for (const char* frame : {"#head", "#feet", ""})
            EXPECT_TRUE(Sprite::Load(sheet + frame).IsPlaceholder()) << sheet << frame;
        // The failure is reported once for the sheet, not once for each reference, so the three
        // loads log a single line.
        ASSERT_EQ(lines.size(), 1u) << sheet;
        EXPECT_NE(lines[0].find(sheet), std::string::npos) << lines[0];
    }
    Log::SetSink({});
}

} // namespace
} // namespace sl::test
