// A scene's sheets and sounds decoded ahead on the engine's threads before it is read: the scene
// gets the same sprites and clips, shared as before, and a broken or short file among good ones
// still gives exactly the one line naming it that a load without the threads gives.

#include "audio/AudioCue.h"
#include "audio/AudioFixture.h"
#include "data/TempTree.h"
#include "platform/app/AssetNameCache.h"
#include "platform/app/AssetsAhead.h"
#include "platform/audio/AudioClipLibrary.h"
#include "platform/audio/SoundFile.h"
#include "platform/base/JobPool.h"
#include "platform/base/Log.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/render/SpriteRenderer.h"
#include "support/PngBytes.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <functional>

using namespace sl;
using sl::test::AudioFixture;
using sl::test::TempTree;
using testing::HasSubstr;

namespace {

// Builds an 8-bit greyscale PNG with no palette. Each row is a filter byte of 0 followed by
// `width` equal pixels of value 40 * y, so a 3 by 4 image has rows of grey 0, 40, 80 and 120, 16
// bytes in all. Up to 7 rows fit, as row 6 is 240 and row 7 would wrap past 255.
std::string GreyPng(uint32_t width, uint32_t height) {
    std::string rows;
    for (uint32_t y = 0; y < height; ++y)
        rows += std::string(1, '\0') + std::string(width, static_cast<char>(40 * y));
    return test::PngFileBytes({{"IHDR", test::PngHeader(width, height, 8, 0)},
                               {"IDAT", test::PngStored(rows)},
                               {"IEND", ""}});
}

// Writes a scene with good, broken and shortened files, and collects what is logged while they
// load. The asset roots and the log sink are global, so the destructor has to put them back for
// the tests that follow.
class LoadAhead : public AudioFixture {
protected:
    TempTree files;
    std::vector<std::string> errors;

    LoadAhead() {
        AudioClipLibrary::SetAssetRoot(files.Path("assets"));
        SpriteLibrary::SetRoot(files.Path("assets"));
        // Warnings are kept as well as errors, each with its level in front, so a comparison of
        // two loads also notices a changed level. The sink holds `this` and must be removed before
        // the fixture goes.
        Log::SetSink([this](LogLevel level, std::string_view text) {
            if (level != LogLevel::Info)
                errors.push_back(ToString(level) + std::string(": ") += text);
        });
        for (const char* name : {"a", "b", "c"})
            files.Write(std::string("assets/sprites/") + name + ".png", GreyPng(3, 4));
        // Dropping 20 bytes takes the 12-byte IEND chunk and the last 8 bytes of IDAT, its
        // checksum and 4 bytes of data. The header stays whole and still says 5 by 2.
        const std::string good = GreyPng(5, 2);
        files.Write("assets/sprites/broken.png", good.substr(0, good.size() - 20));
        for (const char* name : {"one", "two"})
            Tone(std::string("assets/sfx/") + name + ".wav");
        files.Write("assets/sfx/bad.wav", "RIFF....WAVEfmt this is not sound");
        Tone("assets/sfx/cut.wav");
        // The header still announces 4800 frames, but the data behind it now ends early.
        std::filesystem::resize_file(files.Path("assets/sfx/cut.wav"), 2000);
        // The files c.png and two.wav are named here and not in the scene, so they are found ahead
        // only if the scan follows templates.
        files.Write("templates/thing.json", R"({"object": {"name": "Thing", "components": [
            {"type": "SpriteRenderer", "sprite": "sprites/c.png"},
            {"type": "AudioCue", "m_sounds": [{"m_sound": "sfx/two.wav"}]}]}})");
        // The broken sheet, the bad sound and the cut one are named in this order, which is the
        // order the tests expect of their log lines.
        files.Write("scene.json", R"({"templates": {"Thing": "templates/thing.json"},
          "objects": [
            {"name": "A", "components": [{"type": "SpriteRenderer", "sprite": "sprites/a.png"}]},
            {"name": "B", "components": [{"type": "SpriteRenderer", "sprite": "sprites/b.png"}]},
            {"name": "Broken", "components": [
              {"type": "SpriteRenderer", "sprite": "sprites/broken.png"}]},
            {"name": "Cues", "components": [{"type": "AudioCue", "m_sounds": [
              {"m_sound": "sfx/one.wav"}, {"m_sound": "sfx/bad.wav"},
              {"m_sound": "sfx/cut.wav"}]}]},
            {"template": "Thing"}]})");
    }
    ~LoadAhead() override {
        Log::SetSink({});
        AudioClipLibrary::SetAssetRoot(SL_SOURCE_DIR "/assets");
        SpriteLibrary::SetRoot(SL_SOURCE_DIR "/assets");
    }

    // Writes 0.1 s of a constant level. The ASSERT needs a function that returns void, which is
    // why the constructor calls this helper; a failure leaves the helper only, and the constructor
    // goes on. The folder is made first because no earlier step creates assets/sfx.
    void Tone(const std::string& name) {
        SoundData data{48000, 1, std::vector<float>(4800, 0.25f)};
        std::string error;
        std::filesystem::create_directories(std::filesystem::path(files.Path(name)).parent_path());
        ASSERT_TRUE(SoundFile::Write(files.Path(name), data, SoundFileFormat::Wav, error)) << error;
    }

    // The scene loaded with nothing cached, its files decoded ahead on `threads` threads (0:
    // each when asked for); the error lines it gave.
    std::vector<std::string> ColdLoad(unsigned threads) {
        // Both libraries are emptied first, as a sprite or clip kept from an earlier load would
        // not be decoded again and would log nothing. The thread count has to be set before the
        // load that uses it.
        SpriteLibrary::Clear();
        AudioClipLibrary::Clear();
        errors.clear();
        engine.SetLoadThreads(threads);
        std::string error;
        EXPECT_TRUE(engine.LoadSceneFile(files.Path("scene.json"), &error)) << error;
        return errors;
    }

    // The object must exist and carry a SpriteRenderer, as neither lookup is checked.
    const Sprite& SpriteOf(const std::string& object) {
        return scene.FindObject(object)->GetComponent<SpriteRenderer>()->GetSprite();
    }
};

} // namespace

TEST_F(LoadAhead, ABrokenOrShortFileAmongGoodOnesGivesTheSameOneLineEach) {
    // The load without threads is the yardstick. One thread and four must then give equal lists,
    // the order of the lines included, even if the files finish decoding in another order.
    const std::vector<std::string> serial = ColdLoad(0);
    for (const unsigned threads : {1u, 4u}) {
        const std::vector<std::string> ahead = ColdLoad(threads);
        EXPECT_EQ(ahead, serial) << threads << " threads";
        // Asserted, since the lines below index three entries.
        ASSERT_EQ(ahead.size(), 3u) << testing::PrintToString(ahead);
        EXPECT_THAT(ahead[0], HasSubstr("broken.png"));
        EXPECT_THAT(ahead[1], HasSubstr("bad.wav"));
        EXPECT_THAT(ahead[2], HasSubstr("cut.wav")) << "a file cut short still warns";
        for (const char* good : {"A", "B", "Thing"})
            EXPECT_FALSE(SpriteOf(good).IsPlaceholder()) << good;
        EXPECT_TRUE(SpriteOf("Broken").IsPlaceholder());
    }
}

TEST_F(LoadAhead, WhatIsDecodedAheadIsTheLibrariesSharedSpriteAndClip) {
    ColdLoad(4);
    EXPECT_EQ(SpriteOf("A").Frame()->sheet, SpriteLibrary::Get("sprites/a.png#").Frame()->sheet)
        << "the sheet decoded ahead is the one the library gives";
    EXPECT_EQ(SpriteOf("Thing").Size(), SpriteLibrary::Get("sprites/c.png").Size());
    const AudioCue* cues = scene.FindObject("Cues")->GetComponent<AudioCue>();
    const AudioCue* thing = scene.FindObject("Thing")->GetComponent<AudioCue>();
    ASSERT_TRUE(cues && thing);
    EXPECT_EQ(cues->m_sounds[0].m_sound, AudioClipLibrary::Get("sfx/one.wav"));
    EXPECT_EQ(thing->m_sounds[0].m_sound, AudioClipLibrary::Get("sfx/two.wav"));
    // The comparison above would also hold for two null clips, so this asks that there is a clip
    // at all.
    EXPECT_TRUE(thing->m_sounds[0].m_sound) << "a template's clip is decoded too";
}

// The files named in the scene and in its template are decoded before anything asks for them:
// gone from the disk afterwards, they still load.
TEST_F(LoadAhead, TheScenesAndItsTemplatesFilesAreDecodedBeforeTheyAreAskedFor) {
    JobPool pool(3);
    // Called directly, without an engine load, so that no component asks for a file before the
    // folder is removed.
    DecodeAssetsAhead(files.Path("scene.json"), files.Dir(), pool);
    std::filesystem::remove_all(files.Path("assets"));
    for (const char* sheet : {"sprites/a.png", "sprites/b.png", "sprites/c.png#"})
        EXPECT_FALSE(SpriteLibrary::Get(sheet).IsPlaceholder()) << sheet;
    for (const char* sound : {"sfx/one.wav", "sfx/two.wav"})
        EXPECT_TRUE(AudioClipLibrary::Get(sound)) << sound;
    // The scene also names the broken files, yet nothing is logged: decoding ahead keeps quiet
    // about a failure, and this test does not ask for those files.
    EXPECT_TRUE(errors.empty()) << testing::PrintToString(errors);
}

// A scene loaded again (a restart, a rewind) takes the names its last scan found, without reading
// its files, for as long as none of the files that scan looked at has changed: an edited
// template, a file appearing where the scene's name could lead, or one going is scanned afresh.
TEST_F(LoadAhead, ASceneLoadedAgainReusesItsScanUntilAFileItLookedAtChanges) {
    AssetNameCache cache;
    const std::string sceneFile = files.Path("scene.json"), assets = files.Path("assets");
    // A fresh scan that bypasses the cache, used as the expected answer after each change on disk.
    const auto scanned = [&] { return ScanAssetNames(sceneFile, files.Dir(), assets); };
    const auto has = [](const AssetNames& names, const std::string& sheet) {
        return std::ranges::find(names.sheets, sheet) != names.sheets.end();
    };
    // The first call finds an empty cache and scans. The second finds the files unchanged and is
    // the one reuse counted.
    EXPECT_EQ(cache.Names(sceneFile, files.Dir(), assets), scanned());
    EXPECT_EQ(cache.Names(sceneFile, files.Dir(), assets), scanned());
    EXPECT_EQ(cache.Reused(), 1u) << "nothing changed: the scan is kept";

    // One change on disk, with a sheet to look for afterwards and whether the scan should then
    // name it.
    struct Edit {
        const char* what;
        std::function<void()> make;
        const char* sheet;
        bool named;
    };
    // The edits build on each other. The second adds a file under the assets folder while the
    // first template is still there, and its sheet must be found all the same, so the scan reads
    // both places. The third removes the edited template, and d.png goes with it.
    const Edit edits[] = {
        {"a template edited",
         [&] {
             files.Write("templates/thing.json",
                         R"({"object": {"name": "Thing", "components": [
                             {"type": "SpriteRenderer", "sprite": "sprites/d.png"}]}})");
         },
         "sprites/d.png", true},
        {"a file appearing where a name could lead",
         [&] {
             files.Write("assets/templates/thing.json",
                         R"({"object": {"components": [{"sprite": "sprites/e.png"}]}})");
         },
         "sprites/e.png", true},
        {"a template gone", [&] { std::filesystem::remove(files.Path("templates/thing.json")); },
         "sprites/d.png", false},
    };
    for (const Edit& edit : edits) {
        edit.make();
        const AssetNames names = cache.Names(sceneFile, files.Dir(), assets);
        EXPECT_EQ(names, scanned()) << edit.what;
        EXPECT_EQ(has(names, edit.sheet), edit.named) << edit.what;
        // The count stays at 1 through all three rounds, since each edit forces a new scan.
        EXPECT_EQ(cache.Reused(), 1u) << edit.what << " is scanned again";
    }
    // Nothing has changed since the last edit, so the scan made for it is reused and the count
    // rises to 2.
    EXPECT_EQ(cache.Names(sceneFile, files.Dir(), assets), scanned());
    EXPECT_EQ(cache.Reused(), 2u);
}
