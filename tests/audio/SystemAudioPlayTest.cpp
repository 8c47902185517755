/*
 * Plays cues and bare clips through the static SystemAudio calls and checks what comes back: the
 * source, the pool it was taken from and the records in ActiveAudio. The fixture's `audio` is the
 * instance behind those calls, so tests set its fields directly and then call Play. Time moves in
 * Frames, sixty to the second, and the duplicate window, start delays and upkeep all depend on it.
 * Tests therefore stop sounds or run frames between requests for the same clip, unless the refusal
 * is what they check.
 */
#include "audio/AudioFixture.h"
#include "platform/app/Random.h"
#include "platform/base/Log.h"

using namespace sl;
using sl::test::AudioFixture;
using sl::test::ToneClip;

namespace {

class Plays : public AudioFixture {
protected:
    AudioClipRef clipA = ToneClip("a", 1);
    AudioClipRef clipB = ToneClip("b", 1);
    // Members are initialised in the order they are declared, so the clips must stay above the cue
    // that is built from clipA.
    AudioCue& cueA = MakeCue("A", {clipA});

    size_t InUse() const {
        size_t n = 0;
        // A pool slot reads empty once its object has been destroyed, so the reference is tested
        // before its object is asked for. The result counts as 0 or 1.
        for (const Ref<AudioSource>& s : audio.Pool())
            n += s && s->gameObject().ActiveSelf();
        return n;
    }
};

} // namespace

TEST_F(Plays, ACueSoundsOnAPooledSourceWithItsSettings) {
    cueA.m_priority = 7;
    cueA.m_sounds[0].m_loop = true;
    cueA.m_sounds[0].m_pitch = std::make_shared<MinMaxRange>(1.25f);
    const Ref<AudioSource> s = SystemAudio::Play(cueA);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->Clip(), clipA);
    EXPECT_EQ(s->Priority(), 7);
    EXPECT_TRUE(s->Loop());
    EXPECT_EQ(s->Pitch(), 1.25f);
    EXPECT_EQ(s->SpatialBlend(), 0);
    EXPECT_EQ(s->MaxDistance(), 50);
    EXPECT_EQ(s->gameObject().Parent(), &audio.gameObject());
    ASSERT_EQ(audio.ActiveAudio().size(), 1u);
    // Play was given no emitter, so the record names the audio system's own object.
    EXPECT_EQ(audio.ActiveAudio()[0]->emmitter.Get(), &audio.gameObject());
    // The level can be read only after a frame has been rendered.
    Frames(1);
    EXPECT_GT(LastLevel(), 0.1f);
}

TEST_F(Plays, TheDuplicateRuleIsPerClipWithinTheWindow) {
    AudioCue& twoClips = MakeCue("Two", {clipA, clipB});
    AudioCue& sharesA = MakeCue("SharesA", {clipA});
    ASSERT_TRUE(SystemAudio::Play(cueA));
    EXPECT_FALSE(SystemAudio::Play(cueA)) << "same clip in the same frame";
    EXPECT_FALSE(SystemAudio::Play(sharesA)) << "another cue with the same clip";
    // With weight 0 for clipA the draw has to land on clipB, which has not sounded yet.
    // UpdateWeights must follow the direct write to the field.
    twoClips.m_sounds[0].m_weight = 0;
    twoClips.UpdateWeights();
    EXPECT_TRUE(SystemAudio::Play(twoClips)) << "a different clip plays";
    Frames(3); // 50 ms: past the window
    EXPECT_TRUE(SystemAudio::Play(cueA));
}

TEST_F(Plays, AFinishedSoundIsNoDuplicate) {
    AudioCue& blip = MakeCue("Blip", {ToneClip("blip", 0.1f)});
    const Ref<AudioSource> first = SystemAudio::Play(blip);
    ASSERT_TRUE(first);
    int frames = 0;
    // 0.1 s is about 6 frames, so the limit of 20 is reached only if the clip fails to end, and
    // the assertion below then reports it.
    while (first->IsPlaying() && frames++ < 20)
        Frames(1);
    ASSERT_FALSE(first->IsPlaying());
    // The old record still names this clip when the next request comes, so a record alone must not
    // count as a duplicate; its source has to be playing.
    ASSERT_EQ(audio.ActiveAudio().size(), 1u) << "its record waits for the next upkeep";
    EXPECT_TRUE(SystemAudio::Play(blip)) << "the frame after it ended";
}

TEST_F(Plays, TheCuesVolumeIsDrawnBeforeTheClips) {
    cueA.m_volume = std::make_shared<MinMaxRange>(0.2f, 0.4f);
    cueA.m_sounds[0].m_volume = std::make_shared<MinMaxRange>(0.6f, 1.0f);
    // Restoring this state later replays the same random numbers that Play is about to use.
    const Random::State before = Random::Save();
    ASSERT_TRUE(SystemAudio::Play(cueA));
    const float played = audio.ActiveAudio().back()->defaultVolume;
    // The same draws again, in their order: the clip, the chance, the cue's, the clip's.
    Random::Restore(before);
    // The result is ignored, but the call uses up its draw. Leaving out or moving one of these
    // four draws shifts the ones after it, and the product no longer matches.
    cueA.GetClip();
    Random::Range(0.0f, 1.0f);
    const float cueVolume = cueA.m_volume->GetRandom();
    const float clipVolume = cueA.m_sounds[0].m_volume->GetRandom();
    EXPECT_FLOAT_EQ(played, cueVolume * clipVolume);
}

TEST_F(Plays, ADelayedOrLoopingSoundBlocksItsClipAtEachStart) {
    cueA.m_startDelay = std::make_shared<MinMaxRange>(0.1f);
    ASSERT_TRUE(SystemAudio::Play(cueA));
    Frames(6);
    EXPECT_FALSE(SystemAudio::Play(cueA)) << "still waiting out its delay";
    // Ten frames are 0.167 s. Less the 0.1 s delay, the sound itself is 0.067 s old, and the
    // window counts from there, not from the request.
    Frames(4);
    EXPECT_TRUE(SystemAudio::Play(cueA)) << "played past the window";

    AudioCue& loop = MakeCue("Loop", {ToneClip("short", 0.1f)});
    loop.m_sounds[0].m_loop = true;
    ASSERT_TRUE(SystemAudio::Play(loop));
    Frames(4);
    // The probe is stopped at once so that the first loop's position alone decides the request
    // three frames later.
    const Ref<AudioSource> probe = SystemAudio::Play(loop);
    EXPECT_TRUE(probe) << "0.067 s in";
    SystemAudio::Stop(probe, 0);
    Frames(3); // 0.117 s: the loop started over 0.017 s ago
    EXPECT_FALSE(SystemAudio::Play(loop));
}

TEST_F(Plays, ThePoolGrowsWhenFullAndReusesTheLowestFreeSource) {
    std::vector<Ref<AudioSource>> started;
    // Nine cues with a clip each, so the duplicate rule refuses none of them, and one more than
    // the eight sources the pool holds in the last pool test.
    for (int i = 0; i < 9; ++i)
        started.push_back(SystemAudio::Play(
            MakeCue("C" + std::to_string(i), {ToneClip("c" + std::to_string(i), 1)})));
    EXPECT_EQ(audio.Pool().size(), 9u);
    EXPECT_EQ(InUse(), 9u);
    // Slots are freed in the order 5, 2 and filled again as 2, 5, so the index decides and not
    // which slot has been free longest.
    SystemAudio::Stop(started[5], 0);
    SystemAudio::Stop(started[2], 0);
    EXPECT_EQ(SystemAudio::Play(MakeCue("D", {ToneClip("d", 1)})), audio.Pool()[2]);
    EXPECT_EQ(SystemAudio::Play(MakeCue("E", {ToneClip("e", 1)})), audio.Pool()[5]);
    EXPECT_EQ(audio.Pool().size(), 9u);
}

TEST_F(Plays, PerTypeVolumesMultiplyEveryMatchingEntry) {
    AudioCue& cue = MakeCue("Voice", {clipB}, AudioCue::Sound | AudioCue::Dialog);
    cue.m_volume = std::make_shared<MinMaxRange>(0.8f);
    struct Case {
        std::vector<SystemAudio::AudioTypeVolume> entries;
        float volume;
    };
    // An entry applies when it shares a type bit with the cue, here Sound or Dialog. Two matching
    // entries give 0.8 * 0.5 * 0.5 = 0.2, Menu alone leaves 0.8, and Sound|Menu matches through
    // Sound and gives 0.4.
    const std::vector<Case> cases = {
        {{}, 0.8f},
        {{{AudioCue::Sound, 0.5f}}, 0.4f},
        {{{AudioCue::Sound, 0.5f}, {AudioCue::Dialog, 0.5f}}, 0.2f},
        {{{AudioCue::Menu, 0.5f}}, 0.8f},
        {{{AudioCue::Sound | AudioCue::Menu, 0.5f}}, 0.4f},
    };
    for (const Case& c : cases) {
        audio.m_volumeByType = c.entries;
        const Ref<AudioSource> s = SystemAudio::Play(cue);
        ASSERT_TRUE(s);
        EXPECT_FLOAT_EQ(s->Volume(), c.volume);
        EXPECT_FLOAT_EQ(audio.ActiveAudio().back()->defaultVolume, c.volume);
        // The next case plays clipB again, which the duplicate rule would refuse while this one
        // was still sounding in its window.
        SystemAudio::Stop(s, 0);
        Frames(1);
    }
}

TEST_F(Plays, SetVolumeFindsByWholeTypeAndSilencingComesBack) {
    audio.m_volumeByType = {{AudioCue::Sound | AudioCue::Menu, 1}};
    cueA.m_volume = std::make_shared<MinMaxRange>(0.8f);
    const Ref<AudioSource> s = SystemAudio::Play(cueA);
    Frames(2);
    const float heard = LastLevel();

    // Unlike playback, which matches shared bits, SetVolume looks for an entry with exactly this
    // type. It finds none and adds one.
    SystemAudio::SetVolume(AudioCue::Sound, 0);
    EXPECT_EQ(audio.m_volumeByType.size(), 2u) << "the Sound|Menu entry is not Sound";
    EXPECT_EQ(audio.m_volumeByType.back().m_volume, -1);
    EXPECT_EQ(SystemAudio::GetVolume(AudioCue::Sound), 0);
    // Silence is stored as -1 rather than 0, so the record becomes 0.8 * 1 * -1 = -0.8. A product
    // of 0 would lose the cue's own 0.8, which the later change to 0.5 needs to reach 0.4.
    EXPECT_FLOAT_EQ(audio.ActiveAudio()[0]->defaultVolume, -0.8f);
    Frames(2);
    EXPECT_EQ(LastLevel(), 0) << "silenced";

    SystemAudio::SetVolume(AudioCue::Sound, 0.5f);
    EXPECT_FLOAT_EQ(audio.ActiveAudio()[0]->defaultVolume, 0.4f);
    Frames(2);
    EXPECT_NEAR(LastLevel() / heard, 0.5f, 0.01f) << "back at half";
    EXPECT_TRUE(s->IsPlaying());
}

TEST_F(Plays, GetVolumeReadsClampedOrOne) {
    // The stored 1.5 reads back as 1, and so does Dialog, which has no entry.
    audio.m_volumeByType = {{AudioCue::Music, 1.5f}};
    EXPECT_EQ(SystemAudio::GetVolume(AudioCue::Music), 1);
    EXPECT_EQ(SystemAudio::GetVolume(AudioCue::Dialog), 1);
}

TEST_F(Plays, FollowUpCuesShareTheEmitterAndTheCollectingList) {
    AudioCue& second = MakeCue("Second", {clipB});
    cueA.m_alsoPlay = &second;
    GameObject& emitter = scene.CreateObject("Emitter");
    SystemAudio::SourceList list;
    // The return value is the first cue's source; the list also collects those of its follow-ups,
    // in playing order.
    const Ref<AudioSource> first = SystemAudio::Play(cueA, &emitter.transform(), list);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0], first);
    EXPECT_EQ(audio.ActiveAudio()[1]->emmitter.Get(), &emitter);
    second.m_chance = 0;
    // A fresh clip rules out the duplicate rule, so the chance of 0 is the reason the follow-up
    // stays silent.
    second.m_sounds[0].m_sound = ToneClip("other", 1);
    Frames(3);
    EXPECT_TRUE(SystemAudio::Play(cueA)) << "a follow-up that does not sound keeps the first";
    EXPECT_TRUE(SystemAudio::s_audioSourceDefaultList.empty());
}

TEST_F(Plays, ALoopOfFollowUpsEndsWithOrWithoutADuplicateWindow) {
    AudioCue& b = MakeCue("B", {clipB});
    cueA.m_alsoPlay = &b;
    b.m_alsoPlay = &cueA;
    // With a window, the second request for cueA would be refused as a duplicate. At 0 or below
    // that rule does not help, so the cycle must be broken in another way.
    for (const float window : {0.05f, 0.0f, -1.0f}) {
        audio.m_noDuplicateTime = window;
        SystemAudio::SourceList list;
        ASSERT_TRUE(SystemAudio::Play(cueA, list));
        EXPECT_EQ(list.size(), 2u) << "window " << window << ": each cue once";
        for (const Ref<AudioSource>& s : list)
            SystemAudio::Stop(s, 0);
        Frames(1);
    }
}

TEST_F(Plays, BareClipsIgnoreCueRulesButNotTheDuplicateRule) {
    audio.m_volumeByType = {{AudioCue::Menu, 0.5f}};
    const Ref<AudioSource> s = SystemAudio::Play(clipA, 0.6f, 1.5f, true, AudioCue::Menu, nullptr);
    ASSERT_TRUE(s);
    // The type volume still applies to a bare clip: 0.6 * 0.5 = 0.3.
    EXPECT_FLOAT_EQ(s->Volume(), 0.3f);
    EXPECT_EQ(s->Priority(), 0);
    EXPECT_TRUE(s->Loop());
    // Another type, volume and pitch make no difference, as the duplicate rule compares clips.
    EXPECT_FALSE(SystemAudio::Play(clipA, 1, 1, false, AudioCue::Sound, nullptr));
    EXPECT_FALSE(SystemAudio::Play(AudioClipRef{}, 1, 1, false, AudioCue::Sound, nullptr));
}

TEST_F(Plays, RequestsThatComeToNothingLeaveNoTrace) {
    cueA.m_sounds[0].m_sound = nullptr;
    EXPECT_FALSE(SystemAudio::Play(cueA)) << "a clip without audio data";
    EXPECT_FALSE(SystemAudio::Play(Ref<AudioCue>{}));
    // A request that fails must leave neither a record nor an active source behind, or pool slots
    // would be lost to silence.
    EXPECT_TRUE(audio.ActiveAudio().empty());
    EXPECT_EQ(InUse(), 0u);
}

TEST_F(Plays, ByNameFindsTheFirstCueAndWarnsInDebugBuilds) {
    // Both cues are called "A", so the clip is what tells which of them played.
    AudioCue& again = MakeCue("A", {clipB});
    audio.m_audioCues = {&cueA, &again};
    const Ref<AudioSource> s = SystemAudio::Play("A", nullptr);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->Clip(), clipA);

    std::vector<std::string> lines;
    Log::SetSink([&](LogLevel, std::string_view text) { lines.emplace_back(text); });
    Log::SetDebugBuild(true);
    EXPECT_FALSE(SystemAudio::Play("Nope", nullptr));
    Log::SetDebugBuild(false);
    // The sink holds a reference to the local `lines` and outlives this test unless it is reset
    // here.
    Log::SetSink({});
    EXPECT_EQ(lines, std::vector<std::string>{"Sound cue not found: Nope"});
}

// Uses no fixture, because the fixture brings an audio system and this case needs an engine
// without one.
TEST(PlaysWithoutAudioSystem, ByNameAndMusicByNameReturnAbsent) {
    sl::test::PinOpenAlSettings();
    Engine engine;
    EXPECT_FALSE(SystemAudio::Play("Any", nullptr));
    EXPECT_FALSE(SystemAudio::PlayMusic("Any", 0));
    EXPECT_FALSE(SystemAudio::HasInstance()) << "none is created";
    EXPECT_TRUE(engine.GetScene().Objects().empty());
}

TEST_F(Plays, StopByHandleClearsItInEveryCase) {
    Ref<AudioSource> s = SystemAudio::Play(cueA);
    SystemAudio::Stop(&s, 0);
    EXPECT_TRUE(s.IsEmpty());
    EXPECT_EQ(InUse(), 0u) << "freed at once";
    // The handle is already empty now, and stopping it again must leave it so, with a non-zero
    // second argument too.
    SystemAudio::Stop(&s, 1);
    EXPECT_TRUE(s.IsEmpty());
}

TEST_F(Plays, APooledSourceWhoseObjectWasDestroyedIsReplacedInPlace) {
    ASSERT_EQ(SystemAudio::Play(cueA), audio.Pool()[0]);
    // Slot 0 is playing, which makes slot 1 the next one to be used. Its object goes at the end of
    // the frame, hence the frame that follows.
    scene.Destroy(audio.Pool()[1]->gameObject());
    Frames(1);
    EXPECT_FALSE(audio.Pool()[1]);
    const Ref<AudioSource> s = SystemAudio::Play(MakeCue("B", {clipB}));
    ASSERT_TRUE(s);
    EXPECT_EQ(audio.Pool()[1], s);
    // Still eight: the empty slot was filled again instead of a ninth being added.
    EXPECT_EQ(audio.Pool().size(), 8u);
    EXPECT_EQ(s->gameObject().Parent(), &audio.gameObject());
}
