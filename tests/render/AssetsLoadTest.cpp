// The committed assets as the game loads them: every sprite and frame through the sprite
// loader, every sound through the clip library; none is a placeholder, empty or silent.

#include "render/RenderFixture.h"

#include "platform/audio/AudioClipLibrary.h"
#include "platform/audio/SoundFile.h"
#include "platform/base/Log.h"
#include "platform/data/JsonDocument.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

namespace sl::test {
namespace {

// The path is absolute, built from a compile-time string, so the tests find the assets from
// whatever folder they are run in.
const std::string kAssets = SL_SOURCE_DIR "/assets";
constexpr Color kBackdrop{0, 1, 1, 1}; // a colour no sprite uses, so any drawn pixel shows

// Lists bare file names, not paths, from one folder without descending into subfolders. The
// extension is compared exactly, leading dot and case included. A folder that does not exist
// throws, which fails the test.
std::vector<std::string> FilesWithExtension(const std::string& dir, const std::string& ext) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        if (entry.path().extension() == ext) names.push_back(entry.path().filename().string());
    // directory_iterator gives no fixed order; sorting keeps the order of checks and failure
    // messages the same on every machine.
    std::sort(names.begin(), names.end());
    return names;
}

// Every sprite reference the committed sheets offer: the whole image of each PNG, and each
// frame of its frame list.
std::vector<std::string> AllSpriteReferences() {
    std::vector<std::string> refs;
    for (const std::string& png : FilesWithExtension(kAssets + "/sprites", ".png")) {
        // The whole image is listed before its frames are looked for, so a sheet without a JSON
        // file still gives one reference.
        refs.push_back("sprites/" + png);
        const std::string list =
            kAssets + "/sprites/" + std::filesystem::path(png).stem().string() + ".json";
        std::string text;
        if (!JsonDocument::ReadFile(list, text)) continue;
        const JsonDocument doc = JsonDocument::Parse(text, list);
        // A frame's reference is the sheet's path, '#' and the member's name in "frames": the form
        // Sprite::Load takes below.
        doc.Root().Get("frames").ForEachMember([&](const std::string& name, DataNode) {
            refs.push_back("sprites/" + png + "#" + name);
        });
    }
    return refs;
}

// Points the static sprite and clip libraries at the committed assets and gathers logged errors
// while a test runs. A load that only logs its trouble can therefore still fail the test, once the
// test checks the list at its end.
class Assets : public RenderFixture {
protected:
    Assets() {
        SpriteLibrary::SetRoot(kAssets);
        AudioClipLibrary::SetAssetRoot(kAssets);
        cameraObject.GetComponent<Camera>()->SetBackgroundColor(kBackdrop);
        Log::SetSink([this](LogLevel level, std::string_view text) {
            if (level == LogLevel::Error) errors.emplace_back(text);
        });
    }
    // The sink holds this object's address, so it has to go before the object does. This body runs
    // before the error list and the base fixture are destroyed, so nothing logged during their
    // teardown reaches a dead vector.
    ~Assets() override { Log::SetSink({}); }

    /// How many of the sprite's pixels, drawn alone at the origin, cover the backdrop.
    int CoveredPixels(SpriteRenderer& r, const Sprite& s) {
        r.SetSprite(s);
        Draw();
        const Vec2 size = s.Size();
        const Vec2 pivot = s.Pivot();
        int covered = 0;
        // The pivot is a fraction of the size, so -pivot * size is the sprite's lower left corner
        // when it stands at the origin. The added 0.5 aims at pixel centres, away from the edges
        // where rounding could pick a neighbour. With a width of 32 and a pivot of 0.5, x runs
        // from -15.5 to 15.5.
        for (int iy = 0; iy < static_cast<int>(size.y); ++iy)
            for (int ix = 0; ix < static_cast<int>(size.x); ++ix)
                if (!Near(At({-pivot.x * size.x + static_cast<float>(ix) + 0.5f,
                              -pivot.y * size.y + static_cast<float>(iy) + 0.5f}),
                          kBackdrop))
                    ++covered;
        return covered;
    }

    std::vector<std::string> errors;
};

TEST_F(Assets, EverySpriteAndFrameLoadsAndDrawsSomething) {
    const std::vector<std::string> refs = AllSpriteReferences();
    // Stops here on an empty list, since refs.front() below needs at least one element.
    ASSERT_FALSE(refs.empty()) << "no sprites under " << kAssets;
    // One renderer is reused for every reference; CoveredPixels swaps its sprite, so each is drawn
    // without the others.
    SpriteRenderer& r = AddSprite("Probe", refs.front(), {0, 0, 0});
    for (const std::string& ref : refs) {
        const Sprite s = Sprite::Load(ref);
        ASSERT_TRUE(s) << ref;
        // A placeholder is a usable sprite and passes the check above, so it needs a check of its
        // own.
        EXPECT_FALSE(s.IsPlaceholder()) << ref;
        EXPECT_GT(s.Size().x, 0) << ref;
        EXPECT_GT(CoveredPixels(r, s), 0) << ref << " draws nothing";
    }
    // The message is evaluated only when the check fails, so front() is never called on an empty
    // list.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(Assets, TheSpritesTheGameNeedsExistAtTheirSizes) {
    // A set, because each name below is looked up in it.
    std::set<std::string> refs;
    for (const std::string& ref : AllSpriteReferences())
        refs.insert(ref);
    // A body block is 32 x 32 world units (the block template's size) at 1 pixel a unit.
    for (const char* frame : {"head", "head_blink", "head_small", "body", "neck", "body_small_u",
                              "body_small_l", "body_small_r", "pants_u", "pants_lr"}) {
        const std::string ref = std::string("sprites/body.png#") + frame;
        // Presence is asserted before loading, so a missing frame is reported by name and not as a
        // wrong size.
        ASSERT_TRUE(refs.count(ref)) << ref;
        EXPECT_EQ(Sprite::Load(ref).Size(), (Vec2{32, 32})) << ref;
    }
    // One ground frame for each value of a four-bit mask, ground_0 to ground_15; a gap in the
    // numbering fails.
    for (int mask = 0; mask < 16; ++mask) {
        const std::string ref = "sprites/tiles.png#ground_" + std::to_string(mask);
        ASSERT_TRUE(refs.count(ref)) << ref;
        EXPECT_EQ(Sprite::Load(ref).Size(), (Vec2{32, 32})) << ref;
    }
    // These are checked for presence only. A failed EXPECT lets the loop go on, so one run names
    // everything that is missing.
    for (const char* ref : {"sprites/body.png#feet",
                            "sprites/body.png#corner_tl",
                            "sprites/body.png#corner_tr",
                            "sprites/body.png#corner_bl",
                            "sprites/body.png#corner_br",
                            "sprites/body.png#arm_long",
                            "sprites/body.png#arm_short",
                            "sprites/legs.png#legs_stand",
                            "sprites/legs.png#legs_walk_0",
                            "sprites/legs.png#legs_walk_3",
                            "sprites/legs.png#legs_crouch",
                            "sprites/carry.png#cake",
                            "sprites/carry.png#plate_empty",
                            "sprites/carry.png#plate_full",
                            "sprites/carry.png#gem",
                            "sprites/carry.png#pedestal_empty",
                            "sprites/carry.png#pedestal_full",
                            "sprites/carry.png#key",
                            "sprites/carry.png#lock_empty",
                            "sprites/carry.png#lock_full",
                            "sprites/props.png#door_closed",
                            "sprites/props.png#door_open",
                            "sprites/props.png#spikes",
                            "sprites/props.png#acid_0",
                            "sprites/props.png#lotion",
                            "sprites/ui.png#hud_full",
                            "sprites/ui.png#hud_empty",
                            "sprites/ui.png#death_popup",
                            "sprites/ui.png#esc_hint",
                            "sprites/fx.png#mote",
                            "sprites/fx.png#sparkle",
                            "sprites/fx.png#star",
                            "sprites/fade.png",
                            "sprites/background.png",
                            "sprites/title.png"})
        EXPECT_TRUE(refs.count(ref)) << ref;
    // The fade and the background cover the whole 640 x 360 canvas.
    EXPECT_EQ(Sprite::Load("sprites/fade.png").Size(), (Vec2{640, 360}));
    EXPECT_EQ(Sprite::Load("sprites/background.png").Size(), (Vec2{640, 360}));
}

TEST_F(Assets, EverySoundLoadsAt48kHzAndIsHeard) {
    const std::vector<std::string> wavs = FilesWithExtension(kAssets + "/sounds", ".wav");
    // The required cues are checked by name first, because the loop below only sees files that
    // exist and would pass over a missing one.
    for (const char* cue :
         {"grow", "shrink", "overstretch", "jump", "land", "walk", "pickup", "fill", "door", "win",
          "lose", "lotion", "sting", "title", "text_in", "text_out", "ambience", "music"})
        EXPECT_TRUE(std::count(wavs.begin(), wavs.end(), std::string(cue) + ".wav")) << cue;
    for (const std::string& wav : wavs) {
        // The clip comes through the library by its path under the asset root; the samples are
        // read separately from the full path to measure their level.
        const AudioClipRef clip = AudioClipLibrary::Get("sounds/" + wav);
        ASSERT_TRUE(clip) << wav;
        EXPECT_EQ(clip->Frequency(), 48000) << wav;
        EXPECT_GT(clip->Frames(), 0) << wav;
        SoundData data;
        std::string error;
        ASSERT_TRUE(SoundFile::Read(kAssets + "/sounds/" + wav, data, error)) << error;
        // The peak is the largest distance from zero over all channels together, so negative
        // swings count too. It must lie above 0.05, about 26 dB below full scale, and at most at
        // 1.0, full scale for float samples.
        float peak = 0;
        for (float v : data.samples)
            peak = std::max(peak, std::fabs(v));
        EXPECT_GT(peak, 0.05f) << wav << " is silent";
        EXPECT_LE(peak, 1.0f) << wav;
    }
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// A looped sound goes from its last frame straight to its first, and a large step between them is
// heard as a click on each repeat.
TEST_F(Assets, LoopsJoinTheirEndToTheirStartWithoutAJump) {
    for (const char* wav : {"sounds/ambience.wav", "sounds/music.wav", "sounds/walk.wav"}) {
        SoundData data;
        std::string error;
        ASSERT_TRUE(SoundFile::Read(kAssets + "/" + wav, data, error)) << error;
        const std::vector<float>& s = data.samples;
        const size_t ch = static_cast<size_t>(data.channels);
        // Samples are interleaved, so each channel is compared with itself. With 2 channels and
        // 1000 samples, s[0] is held against s[998] and s[1] against s[999].
        for (size_t c = 0; c < ch; ++c)
            EXPECT_LT(std::fabs(s[c] - s[s.size() - ch + c]), 0.02f) << wav;
    }
}

} // namespace
} // namespace sl::test
