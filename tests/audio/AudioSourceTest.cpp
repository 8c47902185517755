#include "audio/AudioFixture.h"

using namespace sl;
using sl::test::AudioFixture;
using sl::test::ToneClip;

namespace {

class Sources : public AudioFixture {
protected:
    AudioSource& source = scene.CreateObject("Speaker").AddComponent<AudioSource>();
};

} // namespace

TEST_F(Sources, APlayingClipIsHeardAndEndsByItself) {
    source.SetClip(ToneClip("tone", 0.05f));
    Frames(1);
    EXPECT_EQ(LastLevel(), 0) << "silent before play";
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    Frames(1);
    EXPECT_GT(LastLevel(), 0.1f);
    EXPECT_NEAR(source.Time(), 1.0f / 60, 0.001f) << "position advances by the rendered frames";
    Frames(4);
    EXPECT_FALSE(source.IsPlaying()) << "a 50 ms clip ends after 4 frames";
    EXPECT_EQ(LastLevel(), 0);
}

TEST_F(Sources, ADelayedSourceWaitsAtPositionZeroWhilePlaying) {
    source.SetClip(ToneClip("tone", 1));
    source.PlayDelayed(0.1f);
    engine.GetClock().SetTimeScale(0); // the audio clock ignores the time scale
    for (int i = 0; i < 5; ++i) {
        Frames(1);
        EXPECT_TRUE(source.IsPlaying());
        EXPECT_EQ(source.Time(), 0);
        EXPECT_EQ(LastLevel(), 0);
    }
    Frames(2);
    EXPECT_GT(LastLevel(), 0.1f) << "started after 0.1 s";
    EXPECT_GT(source.Time(), 0);
}

TEST_F(Sources, VolumeAndPitchAreKeptInRange) {
    struct Case {
        float set, volume;
    };
    for (const Case c : {Case{-0.5f, 0}, Case{0.25f, 0.25f}, Case{3, 1}}) {
        source.SetVolume(c.set);
        EXPECT_EQ(source.Volume(), c.volume);
    }
    source.SetPitch(0);
    EXPECT_GT(source.Pitch(), 0);
    source.SetPitch(-2);
    EXPECT_GT(source.Pitch(), 0);
    source.SetPitch(1.5f);
    EXPECT_EQ(source.Pitch(), 1.5f);
}

TEST_F(Sources, VolumeScalesTheRenderedSignal) {
    source.SetClip(ToneClip("tone", 1));
    source.SetLoop(true);
    source.Play();
    Frames(2);
    const float full = LastLevel();
    source.SetVolume(0.5f);
    Frames(2); // gain changes ramp over the next render
    EXPECT_NEAR(LastLevel() / full, 0.5f, 0.01f);
    source.SetVolume(-1);
    Frames(2);
    EXPECT_EQ(LastLevel(), 0) << "a negative volume plays as silence";
}

// A device source stays bound to one clip's samples; a source playing another clip trades it
// for one bound to that clip. The trade keeps the source's settings and never shares a device
// source between two sources.
TEST_F(Sources, SourcesTradingClipsPlayTheirOwnClipWithTheirOwnSettings) {
    const AudioClipRef loud = ToneClip("loud", 0.05f, 0.5f);
    const AudioClipRef soft = ToneClip("soft", 0.05f, 0.25f);
    source.SetClip(loud);
    source.Play();
    Frames(2);
    const float full = LastLevel();
    ASSERT_GT(full, 0.1f);

    source.SetVolume(0.5f);
    source.SetLoop(true);
    for (const AudioClipRef& clip : {soft, loud, soft}) {
        source.SetClip(clip);
        source.Play();
        Frames(10); // past the 50 ms clip's end: it loops
        ASSERT_TRUE(source.IsPlaying()) << clip->Name();
        const float expected = full * 0.5f * (clip == loud ? 1.0f : 0.5f);
        EXPECT_NEAR(LastLevel(), expected, 0.01f) << clip->Name();
    }

    // Two sources of one clip, each on its own device source.
    AudioSource& other = scene.CreateObject("Other").AddComponent<AudioSource>();
    other.SetClip(soft);
    other.SetLoop(true);
    other.Play();
    source.Stop();
    Frames(2);
    EXPECT_TRUE(other.IsPlaying());
    EXPECT_NEAR(LastLevel(), full * 0.5f, 0.01f) << "the other one plays on at its own volume";

    // A source destroyed while it plays is silent, and its device source serves the next one.
    scene.Destroy(other.gameObject());
    Frames(2);
    EXPECT_EQ(LastLevel(), 0);
    AudioSource& third = scene.CreateObject("Third").AddComponent<AudioSource>();
    third.SetClip(soft);
    third.Play();
    source.Play();
    Frames(2);
    EXPECT_NEAR(LastLevel(), full * 0.75f, 0.01f) << "both heard, started in phase";
}

TEST_F(Sources, StoppingAndDeactivatingEndTheSound) {
    source.SetClip(ToneClip("tone", 1));
    source.Play();
    Frames(1);
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(source.Time(), 0);
    source.Play();
    source.gameObject().SetActive(false);
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(Sources, ASpatialSourceFallsOffLinearlyToItsMaximumDistance) {
    source.SetClip(ToneClip("tone", 2));
    source.SetLoop(true);
    source.Play();
    Frames(2);
    const float flat = LastLevel();
    source.SetMinDistance(0);
    source.SetMaxDistance(50);
    source.SetSpatialBlend(1);
    struct Case {
        float distance, share;
    };
    for (const Case c : {Case{25, 0.5f}, Case{40, 0.2f}, Case{80, 0}}) {
        source.transform().SetPosition({0, 0, -c.distance}); // straight ahead of the listener
        Frames(2);
        EXPECT_NEAR(LastLevel() / flat, c.share, 0.02f) << "at " << c.distance;
    }
    listenerObject.transform().SetPosition({0, 0, -80});
    Frames(2);
    EXPECT_NEAR(LastLevel() / flat, 1, 0.02f) << "the listener moved onto it";
}

TEST_F(Sources, EachEnginesSourcesPlayOnThatEnginesDeviceOnly) {
    // A second engine opened later: its device is the newer one, but the first engine's
    // source still plays on the first engine's device.
    Engine other;
    AudioModule otherAudio{other, sl::test::PinnedLoopback()};
    other.AddModule(otherAudio);
    AudioDevice& otherDevice = *otherAudio.Device();
    AudioSource& otherSource = other.GetScene().CreateObject("Speaker").AddComponent<AudioSource>();
    source.SetClip(ToneClip("tone", 1));
    otherSource.SetClip(ToneClip("tone", 1, 0.25f));
    source.Play();
    Frames(1);
    other.RunFrame(kFrame);
    const float first = LastLevel();
    EXPECT_GT(first, 0.1f);
    EXPECT_EQ(sl::test::Rms(otherDevice.LastRender(), 0, 800), 0) << "nothing of the first";
    otherSource.Play();
    other.RunFrame(kFrame);
    Frames(1);
    EXPECT_NEAR(sl::test::Rms(otherDevice.LastRender(), 0, 800), first / 2, 0.01f)
        << "the second's tone at half the level";
    EXPECT_NEAR(LastLevel(), first, 0.01f) << "the first plays on, unmixed with the second";
}
