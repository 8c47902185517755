/*
 * Loads sound files through AudioClipLibrary and checks the resulting clips, including those from
 * missing, corrupt and truncated files. The fixture points the library at a temporary tree and
 * collects logged errors, so a test writes its files, asks for them by relative path and counts
 * the complaints. Loading the same path twice shows that clips are shared and failures are
 * reported once. The last test stands apart and covers opening a device by an unknown name.
 */
#include "audio/AudioFixture.h"
#include "data/TempTree.h"
#include "platform/audio/AudioClipLibrary.h"
#include "platform/audio/SoundFile.h"
#include "platform/base/Log.h"

#include <gmock/gmock.h>

#include <cmath>
#include <fstream>

using namespace sl;
using sl::test::AudioFixture;
using sl::test::TempTree;
using testing::HasSubstr;

namespace {

class Clips : public AudioFixture {
protected:
    TempTree files;
    std::vector<std::string> errors;

    Clips() {
        AudioClipLibrary::SetAssetRoot(files.Dir());
        // The sink holds `this` and writes to `errors`, so the destructor has to remove it before
        // the members go. Other levels are ignored, which keeps the error counts exact.
        Log::SetSink([this](LogLevel level, std::string_view text) {
            if (level == LogLevel::Error) errors.emplace_back(text);
        });
    }
    ~Clips() override {
        Log::SetSink({});
        // The root is shared by the whole process; later tests expect the real assets.
        AudioClipLibrary::SetAssetRoot(SL_SOURCE_DIR "/assets");
    }

    // A tone of `frames` frames written to `name` under the asset root.
    SoundData Write(const std::string& name, SoundFileFormat format, int channels, int rate,
                    size_t frames) {
        // Samples are interleaved, so the buffer holds frames times channels: 4800 stereo frames
        // take 9600 values.
        SoundData data{rate, channels, std::vector<float>(frames * static_cast<size_t>(channels))};
        for (size_t i = 0; i < data.samples.size(); ++i)
            data.samples[i] = (i / 20) % 2 ? 0.25f : -0.25f;
        // Names may contain folders, such as "sfx/jump.wav", which have to exist before the file
        // is written.
        std::filesystem::create_directories(std::filesystem::path(files.Path(name)).parent_path());
        std::string error;
        EXPECT_TRUE(SoundFile::Write(files.Path(name), data, format, error)) << error;
        return data;
    }
};

} // namespace

TEST_F(Clips, WavAndOggLoadWithTheirShape) {
    const SoundData wav = Write("sfx/jump.wav", SoundFileFormat::Wav, 1, 48000, 4800);
    Write("music/theme.ogg", SoundFileFormat::Ogg, 2, 44100, 44100);
    const AudioClipRef jump = AudioClipLibrary::Get("sfx/jump.wav");
    ASSERT_TRUE(jump);
    EXPECT_EQ(jump->Name(), "jump");
    EXPECT_EQ(jump->Frequency(), 48000);
    EXPECT_EQ(jump->Channels(), 1);
    EXPECT_FLOAT_EQ(jump->Length(), 0.1f);
    ASSERT_EQ(jump->Samples().size(), wav.samples.size());
    // Mismatches are counted and checked once, so a bad decode gives one failure and not
    // thousands.
    int off = 0; // held as 16-bit samples: within one step of the file's
    for (size_t i = 0; i < wav.samples.size(); ++i)
        off += std::fabs(jump->Samples()[i] / 32767.0f - wav.samples[i]) > 1.0f / 32767;
    EXPECT_EQ(off, 0);
    EXPECT_EQ(AudioClipLibrary::Get("sfx/jump.wav"), jump) << "one file, one clip";

    const AudioClipRef theme = AudioClipLibrary::Get("music/theme.ogg");
    ASSERT_TRUE(theme);
    EXPECT_EQ(theme->Channels(), 2);
    EXPECT_EQ(theme->Frequency(), 44100);
    // Ogg is lossy, so the samples aren't compared and the length gets some tolerance.
    EXPECT_NEAR(theme->Length(), 1.0f, 0.01f);
    EXPECT_TRUE(errors.empty());
}

TEST_F(Clips, MissingOrCorruptFilesGiveOneErrorAndNoClip) {
    files.Write("bad.wav", "RIFF....WAVEfmt this is not sound");
    files.Write("empty.ogg", "");
    for (const std::string name : {"missing.wav", "bad.wav", "empty.ogg"}) {
        errors.clear();
        EXPECT_FALSE(AudioClipLibrary::Get(name));
        // The repeated request must fail again without logging a second error.
        EXPECT_FALSE(AudioClipLibrary::Get(name));
        ASSERT_EQ(errors.size(), 1u) << name;
        EXPECT_THAT(errors[0], HasSubstr(files.Path(name)));
    }
}

TEST_F(Clips, AWavCutShortPlaysWhatItHoldsUnderOneError) {
    Write("whole.wav", SoundFileFormat::Wav, 2, 48000, 4800);
    // Eight seconds of mono floats are 1,536,000 bytes of samples. The resize below keeps 960,000
    // bytes, which is 5 s less the few samples' worth of space the header takes, well within the
    // 0.001 s tolerance.
    Write("long.wav", SoundFileFormat::Wav, 1, 48000, 48000 * 8);
    std::string bytes;
    {
        std::ifstream in(files.Path("whole.wav"), std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    // Half of the 0.1 s file leaves about 0.05 s, and the extra byte makes the cut fall inside a
    // frame.
    files.Write("cut.wav", bytes.substr(0, bytes.size() / 2 + 1));       // also mid-frame
    std::filesystem::resize_file(files.Path("long.wav"), 48000 * 4 * 5); // float samples
    struct Case {
        const char* name;
        double seconds; // what it holds
        bool cut, streamed;
    } cases[] = {{"whole.wav", 0.1, false, false},
                 {"cut.wav", 0.05, true, false},
                 {"long.wav", 5, true, true}};
    for (const Case& c : cases) {
        errors.clear();
        const AudioClipRef clip = AudioClipLibrary::Get(c.name);
        ASSERT_TRUE(clip) << c.name;
        EXPECT_NEAR(clip->Length(), c.seconds, 0.001) << c.name;
        EXPECT_EQ(clip->IsStreamed(), c.streamed) << c.name;
        // Asked for again so that the count below also proves that a cut file is reported once,
        // not on each request.
        AudioClipLibrary::Get(c.name);
        ASSERT_EQ(errors.size(), c.cut ? 1u : 0u) << c.name;
        if (c.cut) {
            EXPECT_THAT(errors[0], HasSubstr(files.Path(c.name)));
        }
    }
}

TEST_F(Clips, ACueInLevelDataNamesItsClipByAssetPath) {
    Write("sfx/door.wav", SoundFileFormat::Wav, 1, 48000, 24000);
    // Door has one real clip and one null clip of weight 0; Broken names a file that was never
    // written, which accounts for the single error expected below.
    files.Write("scene.json", R"({"objects": [
        {"name": "Door", "components": [{"type": "AudioCue", "m_type": 17, "m_priority": 3,
          "m_sounds": [{"m_sound": "sfx/door.wav", "m_weight": 50, "m_loop": true,
                        "m_pitch": {"m_min": 0.9, "m_max": 1.1, "m_hasMax": true}},
                       {"m_sound": null, "m_weight": 0}]}]},
        {"name": "Broken", "components": [{"type": "AudioCue",
          "m_sounds": [{"m_sound": "sfx/none.wav"}]}]}]})");
    std::string error;
    ASSERT_TRUE(engine.LoadSceneFile(files.Path("scene.json"), &error)) << error;
    const AudioCue* door = scene.FindObject("Door")->GetComponent<AudioCue>();
    ASSERT_TRUE(door);
    EXPECT_EQ(door->m_type, 17);
    ASSERT_EQ(door->m_sounds.size(), 2u);
    // The same clip object, not just equal content: scene data and direct requests share the
    // library's clip.
    EXPECT_EQ(door->m_sounds[0].m_sound, AudioClipLibrary::Get("sfx/door.wav"));
    EXPECT_FALSE(door->m_sounds[1].m_sound);
    EXPECT_EQ(errors.size(), 1u) << "the missing clip is reported; the scene still loads";
    // The null entry has weight 0 and is never chosen, so the sound that plays has a pitch from
    // the first entry's range of 0.9 to 1.1.
    const Ref<AudioSource> s =
        SystemAudio::Play(scene.FindObject("Door")->GetComponent<AudioCue>());
    ASSERT_TRUE(s);
    EXPECT_GE(s->Pitch(), 0.9f);
    EXPECT_LE(s->Pitch(), 1.1f);
}

TEST(AudioDevices, AnUnknownDeviceFallsBackToLoopbackWithANote) {
    // There is no fixture here to pin the settings, so the test does it before opening a device.
    sl::test::PinOpenAlSettings();
    std::string note, error;
    // The fallback counts as success: a device comes back, and the name that wasn't found is given
    // in the note.
    const auto device = AudioDevice::Open({false, "No Such Device 42"}, &note, &error);
    ASSERT_TRUE(device) << error;
    EXPECT_TRUE(device->IsLoopback());
    EXPECT_THAT(note, HasSubstr("No Such Device 42"));
}
