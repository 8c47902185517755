/*
 * Plays cues through the audio system on a loopback device and follows their volume, their state
 * and the rendered signal as time is stepped by hand. Starting or stopping a sound with a fade
 * takes its first step within the call, using the length of the last frame, and the later steps
 * come with the frames that follow. The volume is read from the system's record of an active
 * sound, which the upkeep drops in a frame after the sound has ended. For that reason several
 * tests run one frame more before they look at records or reuse a source.
 */
#include "audio/AudioFixture.h"
#include "data/TempTree.h"

using namespace sl;
using sl::test::AudioFixture;
using sl::test::Rms;
using sl::test::ToneClip;

namespace {

class Fades : public AudioFixture {
protected:
    // A frame length that does not divide a 1 s fade evenly, so the last step overshoots and shows
    // how the end is handled.
    static constexpr double kLong = 0.3;

    AudioCue& MakeLoop(const std::string& name, int type = AudioCue::Sound) {
        AudioCue& cue = MakeCue(name, {ToneClip(name, 2)}, type);
        cue.m_sounds[0].m_loop = true;
        return cue;
    }
    // Finds the record by its source. A source without a record gives 99, far from any volume a
    // test expects.
    float Volume(const Ref<AudioSource>& s) const {
        for (const auto& info : audio.ActiveAudio())
            if (info->source == s) return info->defaultVolume;
        return 99;
    }
};

} // namespace

TEST_F(Fades, AStopFadeStepsTheRecordDownEachFrameAndThenStops) {
    AudioCue& cue = MakeLoop("Hum");
    cue.m_volume = std::make_shared<MinMaxRange>(0.8f);
    // This frame makes 0.3 s the current frame length, which the first step inside Stop then uses.
    Frames(1, kLong);
    const Ref<AudioSource> s = SystemAudio::Play(cue);
    SystemAudio::Stop(s, 1);
    std::vector<float> seen = {Volume(s)};
    for (int i = 0; i < 3; ++i) {
        Frames(1, kLong);
        seen.push_back(Volume(s));
    }
    // Each step takes 0.8 * 0.3 / 1 = 0.24 off, the first within Stop. The volume is not held at
    // zero: 0.08 goes to -0.16, while the time left runs 0.7, 0.4, 0.1, -0.2.
    const std::vector<float> expected = {0.56f, 0.32f, 0.08f, -0.16f};
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(seen[i], expected[i], 1e-5f) << "step " << i;
    // The fourth step used up the time, but the stop itself comes one frame later.
    EXPECT_TRUE(s->IsPlaying());
    Frames(1, kLong);
    EXPECT_FALSE(s->IsPlaying()) << "stopped when the time left is -0.2";
    EXPECT_FALSE(s->gameObject().ActiveSelf());
}

TEST_F(Fades, AFadeInStepsUpAndOvershootsByThePartOfTheLastStep) {
    AudioCue& music = MakeLoop("Theme", AudioCue::Music);
    music.m_volume = std::make_shared<MinMaxRange>(0.8f);
    Frames(1, kLong);
    // The second argument is the fade out of the old music, the third the fade in of the new.
    const Ref<AudioSource> s = SystemAudio::PlayMusic(music, 0, 1);
    std::vector<float> seen = {Volume(s)};
    for (int i = 0; i < 5; ++i) {
        Frames(1, kLong);
        seen.push_back(Volume(s));
    }
    // Steps of 0.24 go on while time is left, so the fourth brings 0.96, past the cue's own 0.8.
    // The volume then stays there and is not pulled back.
    const std::vector<float> expected = {0.24f, 0.48f, 0.72f, 0.96f, 0.96f, 0.96f};
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(seen[i], expected[i], 1e-5f) << "step " << i;
}

TEST_F(Fades, TheRenderedSignalFallsDuringAStopAndRisesDuringAFadeIn) {
    const Ref<AudioSource> hum = SystemAudio::Play(MakeLoop("Hum"));
    Frames(2);
    SystemAudio::Stop(hum, 0.5f);
    device.TakeCaptured();
    Frames(30);
    const std::vector<float> falling = device.TakeCaptured();
    const size_t tenth = 4800; // 0.1 s of frames
    std::vector<float> levels;
    for (size_t i = 0; i < 5; ++i)
        levels.push_back(Rms(falling, i * tenth, tenth));
    // A straight fade over 0.5 s averages about 0.9, 0.7, 0.5, 0.3 and 0.1 of the level in its
    // five tenths. The mildest drop is to 0.7 / 0.9 = 0.78, which leaves room under the 0.9 asked
    // for.
    for (size_t i = 1; i < levels.size(); ++i)
        EXPECT_LT(levels[i], levels[i - 1] * 0.9f) << "tenth " << i;
    // The first 960 frames after the fade are skipped, as the stop comes a little after the last
    // step. The rest must be exact silence.
    EXPECT_EQ(Rms(falling, 5 * tenth + 960, tenth - 960), 0) << "silent once stopped";

    Frames(1); // the upkeep drops the stopped record, which a fade on its reused source would find
    device.TakeCaptured();
    SystemAudio::PlayMusic(MakeLoop("Theme", AudioCue::Music), 0, 0.5f);
    Frames(30);
    const std::vector<float> rising = device.TakeCaptured();
    // The mildest rise is the last one, from about 0.7 to 0.9, a factor of 1.29 against the 1.1
    // asked for.
    for (size_t i = 1; i < 5; ++i)
        EXPECT_GT(Rms(rising, i * tenth, tenth), Rms(rising, (i - 1) * tenth, tenth) * 1.1f)
            << "tenth " << i;
}

TEST_F(Fades, AMusicChangeCrossFades) {
    const Ref<AudioSource> first = SystemAudio::PlayMusic(MakeLoop("One", AudioCue::Music), 0);
    EXPECT_EQ(Volume(first), 1) << "game start: full volume at once";
    Frames(1, kLong);
    const Ref<AudioSource> second = SystemAudio::PlayMusic(MakeLoop("Two", AudioCue::Music), 2, 1);
    EXPECT_EQ(audio.ActiveMusic(), second);
    Frames(2, kLong);
    EXPECT_TRUE(first->IsPlaying()) << "the old music fades over 2 s";
    // Three steps so far, one in the call and two in the frames. The old music loses 0.3 / 2 =
    // 0.15 in each and the new one gains 0.3.
    EXPECT_NEAR(Volume(first), 1 - 0.15f * 3, 1e-5f);
    EXPECT_NEAR(Volume(second), 0.9f, 1e-5f);
    // The old fade has 2 - 7 * 0.3 = -0.1 s left after its seventh step, and the last of these
    // five frames stops it.
    Frames(5, kLong);
    EXPECT_FALSE(first->IsPlaying());
    EXPECT_TRUE(second->IsPlaying());

    // A chance of -1 makes the cue fail. The old music is stopped even so, and at once, because
    // its fade out is 0.
    AudioCue& never = MakeLoop("Never", AudioCue::Music);
    never.m_chance = -1;
    EXPECT_FALSE(SystemAudio::PlayMusic(never, 0, 1));
    EXPECT_FALSE(audio.ActiveMusic()) << "a cue that fails its chance leaves the slot empty";
    EXPECT_FALSE(second->IsPlaying());
}

TEST_F(Fades, AStopFadeOfASoundThatEndsByItselfStopsNothing) {
    AudioCue& blip = MakeCue("Blip", {ToneClip("blip", 0.1f)});
    const Ref<AudioSource> s = SystemAudio::Play(blip);
    SystemAudio::Stop(s, 1);
    Frames(8);
    EXPECT_FALSE(s->IsPlaying());
    const Ref<AudioSource> other = SystemAudio::Play(MakeLoop("Other"));
    // The same source comes back from the pool, which is what makes the next check worth having: a
    // fade still tied to the source would hit the new sound.
    EXPECT_EQ(other, s) << "the upkeep freed the source for reuse";
    // Long enough for the 1 s fade to have run out.
    Frames(70);
    EXPECT_TRUE(other->IsPlaying()) << "the old fade did not stop the new sound";
}

TEST_F(Fades, ASceneLoadLeavesOnlyTheMusicAfterATenthOfASecond) {
    sl::test::TempTree files;
    files.Write("next.json", R"({"objects": [{"name": "Camera", "position": [9, 9],
        "components": [{"type": "AudioListener"}]}]})");
    files.Write("bare.json", R"({"objects": []})");
    std::string error;
    ASSERT_TRUE(engine.LoadSceneFile(files.Path("bare.json"), &error)) << "the first scene";
    const Ref<AudioSource> music = SystemAudio::PlayMusic(MakeLoop("Theme", AudioCue::Music), 0);
    const Ref<AudioSource> ambient = SystemAudio::Play(MakeLoop("Wind"));
    // A clip of 1 s would outlast the frames below, so its silence is due to the load and not to
    // its own end.
    const Ref<AudioSource> shot = SystemAudio::Play(MakeCue("Shot", {ToneClip("shot", 1)}));
    Frames(2);
    ASSERT_TRUE(engine.LoadSceneFile(files.Path("next.json"), &error)) << error;
    Frames(5);
    EXPECT_TRUE(ambient->IsPlaying()) << "still fading";
    Frames(2);
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_FALSE(ambient->IsPlaying());
    EXPECT_FALSE(shot->IsPlaying());
    Frames(1);
    EXPECT_EQ(audio.ActiveAudio().size(), 1u) << "the next upkeep frees the stopped sources";
    EXPECT_EQ(audio.transform().Position(), Vec3(9, 9, 0)) << "follows the new listener";

    // A scene without a listener stops nothing.
    const Ref<AudioSource> wind = SystemAudio::Play(MakeLoop("Wind2"));
    ASSERT_TRUE(engine.LoadSceneFile(files.Path("bare.json"), &error)) << error;
    Frames(10);
    EXPECT_TRUE(wind->IsPlaying());
}

TEST_F(Fades, LosingFocusHoldsFinishedSoundsUntilItReturns) {
    const Ref<AudioSource> s = SystemAudio::Play(MakeCue("Blip", {ToneClip("blip", 0.1f)}));
    engine.SetFocus(false);
    // Far longer than the 0.1 s clip, so the sound has ended while the record and the source are
    // still held.
    Frames(60);
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_TRUE(s->gameObject().ActiveSelf()) << "kept in use without focus";
    EXPECT_EQ(audio.ActiveAudio().size(), 1u);
    engine.SetFocus(true);
    Frames(1);
    EXPECT_FALSE(s->gameObject().ActiveSelf());
    EXPECT_TRUE(audio.ActiveAudio().empty());
}

TEST_F(Fades, TheAudioSystemFollowsTheListenerAndEmittersAreTracked) {
    GameObject& emitter = scene.CreateObject("Bird");
    emitter.transform().SetPosition({5, 6, 0});
    // The emitter is followed by the record alone; the source itself stays with the audio system.
    const Ref<AudioSource> s = SystemAudio::Play(MakeLoop("Tweet"), &emitter.transform());
    listenerObject.transform().SetPosition({100, 50, -10});
    emitter.transform().SetPosition({7, 8, 0});
    Frames(1);
    EXPECT_EQ(audio.transform().Position(), Vec3(100, 50, -10));
    EXPECT_EQ(s->transform().Position(), Vec3(100, 50, -10)) << "sources ride with the system";
    EXPECT_EQ(audio.ActiveAudio()[0]->position, Vec2(7, 8));
    scene.Destroy(emitter);
    Frames(2);
    EXPECT_TRUE(s->IsPlaying()) << "a sound outlives its emitter";
    // The record keeps the last position it saw, as the emitter's transform is gone.
    EXPECT_EQ(audio.ActiveAudio()[0]->position, Vec2(7, 8));
}
