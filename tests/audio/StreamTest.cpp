// Long clips are streamed from their file through a mapped buffer played as a ring, or where the
// device maps none through a queue of device buffers. On the loopback device a streamed clip
// renders the very samples the same clip held whole renders, plays as long and reports the same
// position, looping or not, at any pitch, either way.

#include "audio/AudioFixture.h"
#include "data/TempTree.h"
#include "platform/audio/SoundFile.h"
#include "platform/base/Log.h"

#include <gmock/gmock.h>

#include <cmath>
#include <filesystem>

using namespace sl;
using sl::test::AudioFixture;
using sl::test::TempTree;

namespace {

// What one playback gave: the captured samples, and the playing state and position noted after
// each frame.
struct Played {
    std::vector<float> rendered;
    std::vector<bool> playing;
    std::vector<float> time;
};

// Owns one speaker that is used for playback after playback, and keeps the text of error lines.
// The log sink holds `this`, so the destructor removes it.
class Streams : public AudioFixture {
protected:
    TempTree files;
    std::vector<std::string> errors;
    AudioSource& source = scene.CreateObject("Speaker").AddComponent<AudioSource>();

    Streams() {
        Log::SetSink([this](LogLevel level, std::string_view text) {
            if (level == LogLevel::Error) errors.emplace_back(text);
        });
    }
    ~Streams() override { Log::SetSink({}); }

    // A mono file a little longer than the streaming threshold, of a wandering tone, so that
    // any frame out of place shows.
    std::string WriteLong(const std::string& name) {
        const auto frames = static_cast<size_t>((AudioClip::kStreamedSeconds + 0.6) * 48000);
        SoundData data{48000, 1, std::vector<float>(frames)};
        for (size_t i = 0; i < frames; ++i) {
            const auto t = static_cast<float>(i);
            // The phase grows with the square of t, so the pitch climbs steadily, from about 76 Hz
            // at the start to about 150 Hz after one second. A repeated, skipped or swapped block
            // therefore changes the samples.
            data.samples[i] = 0.4f * std::sin(t * (0.01f + 1e-7f * t));
        }
        std::string error;
        // EXPECT is used because a function that returns a value cannot hold an ASSERT.
        EXPECT_TRUE(SoundFile::Write(files.Path(name), data, SoundFileFormat::Wav, error)) << error;
        return files.Path(name);
    }

    // Plays the clip from its start for a number of frames and notes the state after each. Earlier
    // output is thrown away just before the start, and the source is stopped at the end, so two
    // calls in a row can be compared sample by sample.
    Played Play(const AudioClipRef& clip, bool loop, float pitch, int frames) {
        source.SetClip(clip);
        source.SetLoop(loop);
        source.SetPitch(pitch);
        device.TakeCaptured();
        source.Play();
        Played out;
        for (int i = 0; i < frames; ++i) {
            Frames(1);
            out.playing.push_back(source.IsPlaying());
            out.time.push_back(source.Time());
        }
        out.rendered = device.TakeCaptured();
        source.Stop();
        return out;
    }
};

struct Case {
    const char* name;
    bool loop;
    float pitch;
    bool mapped; // through a mapped ring, or queued
};

class StreamCase : public Streams, public testing::WithParamInterface<Case> {};

TEST_P(StreamCase, PlaysAsTheWholeClipDoes) {
    const std::string path = WriteLong("long.wav");
    const AudioClipRef streamed = AudioClip::Load(path);
    ASSERT_TRUE(streamed);
    ASSERT_TRUE(streamed->IsStreamed());
    EXPECT_TRUE(streamed->Samples().empty()) << "nothing decoded at load";

    SoundReader reader;
    std::string error;
    ASSERT_TRUE(reader.Open(path, error)) << error;
    // One sample per frame is enough because the file is mono.
    std::vector<int16_t> samples(static_cast<size_t>(reader.Frames()));
    ASSERT_EQ(reader.Read(samples.data(), reader.Frames()), reader.Frames());
    // Built from samples already in memory, so it is not streamed although it is as long as the
    // other clip.
    const auto whole = std::make_shared<const AudioClip>("whole", 48000, 1, std::move(samples));
    ASSERT_FALSE(whole->IsStreamed());
    EXPECT_EQ(whole->Frames(), streamed->Frames());

    const Case& c = GetParam();
    // Set before either clip plays, so that the streamed one starts on the path under test.
    device.SetBufferMapping(c.mapped);
    if (c.mapped) {
        // Without this check a device that maps nothing would fall back to the queue, and the
        // mapped cases would pass without using a ring.
        ASSERT_NE(device.Mapping(), nullptr) << "OpenAL Soft maps buffers";
    }
    const int frames = 60 * 11; // past the end twice when looping
    const Played a = Play(streamed, c.loop, c.pitch, frames);
    const Played b = Play(whole, c.loop, c.pitch, frames);
    ASSERT_EQ(a.rendered.size(), b.rendered.size());
    // Samples are compared exactly, and the differences are counted so that a mismatch gives one
    // number and not thousands of failures.
    size_t differing = 0;
    for (size_t i = 0; i < a.rendered.size(); ++i)
        differing += a.rendered[i] != b.rendered[i];
    EXPECT_EQ(differing, 0u);
    EXPECT_EQ(a.playing, b.playing);
    for (int i = 0; i < frames; ++i)
        ASSERT_NEAR(a.time[static_cast<size_t>(i)], b.time[static_cast<size_t>(i)], 1e-4f)
            << "frame " << i;
    // In the last frame a looping clip still plays and a single one has ended, at the slower pitch
    // too.
    EXPECT_EQ(a.playing.back(), c.loop);
    // Two silent renders would be equal as well, so the first second must carry a signal.
    EXPECT_GT(sl::test::Rms(a.rendered, 0, 48000), 0.1f) << "the clip was heard";
    EXPECT_TRUE(errors.empty());
}

// The name of a case becomes part of the test name, so it is limited to letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, StreamCase,
                         testing::Values(Case{"once", false, 1, true},
                                         Case{"looping", true, 1, true},
                                         Case{"looping_faster", true, 1.7f, true},
                                         Case{"once_slower", false, 0.6f, true},
                                         Case{"queued_once", false, 1, false},
                                         Case{"queued_looping_faster", true, 1.7f, false},
                                         Case{"queued_once_slower", false, 0.6f, false}),
                         [](const testing::TestParamInfo<Case>& p) { return p.param.name; });

TEST_F(Streams, AFileGoneBeforeItPlaysGivesOneErrorAndSilence) {
    const std::string path = WriteLong("gone.wav");
    const AudioClipRef clip = AudioClip::Load(path);
    ASSERT_TRUE(clip && clip->IsStreamed());
    // Removed between load and play: the load has read enough to know the clip is streamed, and
    // the samples are first needed when it plays.
    std::filesystem::remove(path);
    source.SetClip(clip);
    source.Play();
    Frames(3);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(LastLevel(), 0);
    // Three frames have run, yet the failure is reported once and not again in each frame.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], testing::HasSubstr(path));
}

} // namespace
