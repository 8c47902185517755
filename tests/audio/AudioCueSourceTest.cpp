/*
 * Plays cues through an AudioCueSource, by message or by direct call, and checks which sounds
 * start, who emits them and when they end. The component's own list, CurrentSounds, is compared
 * with the audio system's ActiveAudio. Timings are counted in rendered frames of 1/60 s, so a 0.2
 * s fade or prune lasts about 12 frames.
 */
#include "audio/AudioCueSource.h"
#include "audio/AudioFixture.h"
#include "core/eLayers.h"

using namespace sl;
using sl::test::AudioFixture;
using sl::test::ToneClip;

namespace {

class CueSources : public AudioFixture {
protected:
    AudioCue& hum = LoopCue("Hum");
    AudioCue& buzz = LoopCue("Buzz");
    AudioCue& otherHum = LoopCue("Hum");
    GameObject& owner = scene.CreateObject("Owner");
    AudioCueSource& cues = owner.AddComponent<AudioCueSource>();

    // The order fixes the indices used below: 0 is hum, 1 is buzz, 2 is otherHum. Two cues share
    // the name "Hum" so that lookup by name can be told apart from lookup by object.
    CueSources() { cues.m_cues = {&hum, &buzz, &otherHum}; }

    AudioCue& LoopCue(const std::string& name) {
        AudioCue& cue = MakeCue(name, {ToneClip(name + std::to_string(++m_clips), 2)});
        // Looping keeps a sound from ending by itself, so when one stops in these tests, something
        // stopped it.
        cue.m_sounds[0].m_loop = true;
        return cue;
    }
    // The clip tells which cue a sound came from; at() throws if fewer sounds are playing than
    // expected.
    const AudioClip* SoundOf(size_t i) const { return cues.CurrentSounds().at(i)->Clip().get(); }

private:
    int m_clips = 0;
};

} // namespace

TEST_F(CueSources, AnimSoundPlaysByNameIndexOrObject) {
    owner.SendMessage("AnimSound", std::string("Hum"));
    ASSERT_EQ(cues.CurrentSounds().size(), 1u);
    EXPECT_EQ(SoundOf(0), hum.m_sounds[0].m_sound.get()) << "the first cue of that name";
    owner.SendMessage("AnimSound", 1);
    owner.SendMessage("AnimSound", Ref<GameObject>(&otherHum.gameObject()));
    ASSERT_EQ(cues.CurrentSounds().size(), 3u);
    EXPECT_EQ(SoundOf(1), buzz.m_sounds[0].m_sound.get());
    EXPECT_EQ(SoundOf(2), otherHum.m_sounds[0].m_sound.get());
    EXPECT_EQ(audio.ActiveAudio()[0]->emmitter.Get(), &owner);
}

TEST_F(CueSources, ArgumentsThatNameNoCuePlayNothing) {
    // In order: a name in the wrong case, indices on either side of the valid 0 to 2, an object
    // that is none of the cues, a null reference, a float and an empty argument.
    const std::vector<MsgArg> misses = {std::string("hum"), -1,   3,       Ref<GameObject>(&owner),
                                        Ref<GameObject>(),  2.5f, MsgArg{}};
    for (const MsgArg& arg : misses)
        owner.SendMessage("AnimSound", arg);
    EXPECT_TRUE(cues.CurrentSounds().empty());
    EXPECT_TRUE(audio.ActiveAudio().empty());
}

TEST_F(CueSources, OnTheGuiLayerTheAudioSystemIsTheEmitter) {
    owner.SetLayer(eGUI);
    cues.AnimSound(0);
    EXPECT_EQ(audio.ActiveAudio()[0]->emmitter.Get(), &audio.gameObject());
}

TEST_F(CueSources, SpawnPlaysItsCueAndFinishedSoundsArePruned) {
    AudioCue& blip = MakeCue("Blip", {ToneClip("blip", 0.05f)});
    GameObject& spawned = scene.CreateObject("Spawned");
    AudioCueSource& source = spawned.AddComponent<AudioCueSource>();
    // Set before the first frame, because Start reads it there.
    source.m_playOnSpawn = &blip;
    Frames(1); // Start
    ASSERT_EQ(source.CurrentSounds().size(), 1u);
    // The 0.05 s clip is over after 3 frames, but at 11 frames (0.18 s) it is still listed; at 14
    // frames (0.23 s) the prune has dropped it.
    Frames(10);
    EXPECT_EQ(source.CurrentSounds().size(), 1u) << "kept until the 0.2 s prune";
    Frames(3);
    EXPECT_TRUE(source.CurrentSounds().empty());
}

TEST_F(CueSources, FollowUpsAreCollectedAndStopSoundsFadesThemAll) {
    hum.m_alsoPlay = &buzz;
    cues.AnimSound(std::string("Hum"));
    // Copied before the stop, which empties the component's list while the sounds are still
    // fading.
    const SystemAudio::SourceList started = cues.CurrentSounds();
    ASSERT_EQ(started.size(), 2u);
    cues.AnimSoundStop();
    EXPECT_TRUE(cues.CurrentSounds().empty());
    Frames(6);
    EXPECT_TRUE(started[0]->IsPlaying()) << "a 0.2 s fade";
    Frames(8);
    EXPECT_FALSE(started[0]->IsPlaying());
    EXPECT_FALSE(started[1]->IsPlaying());
}

TEST_F(CueSources, DestroyingStopsTheSoundsOnlyWhenAskedTo) {
    for (const bool stopOnDestroy : {true, false}) {
        GameObject& object = scene.CreateObject("Thing");
        AudioCueSource& source = object.AddComponent<AudioCueSource>();
        source.m_stopOnDestroy = stopOnDestroy;
        source.m_cues = {&buzz};
        source.AnimSound(0);
        const Ref<AudioSource> playing = source.CurrentSounds().at(0);
        scene.Destroy(object);
        Frames(20);
        EXPECT_EQ(playing->IsPlaying(), !stopOnDestroy) << "stop on destroy " << stopOnDestroy;
        // Ends the sound that the second pass leaves playing; stopping with a time of 0 needs no
        // fade.
        SystemAudio::Stop(playing, 0);
        Frames(4);
    }
}

TEST_F(CueSources, WithoutAnAudioSystemStopSoundsStopsAtOnce) {
    cues.AnimSound(0);
    const Ref<AudioSource> playing = cues.CurrentSounds().at(0);
    // The play made an audio system; it goes, its pool's sounds stay.
    scene.Destroy(*SystemAudio::Registered());
    scene.FlushDestroyed();
    ASSERT_TRUE(playing->IsPlaying());
    // No frame runs between this call and the check, so the sound can't have ended through a fade.
    cues.StopSounds();
    EXPECT_FALSE(playing->IsPlaying());
    EXPECT_TRUE(playing->gameObject().ActiveSelf()) << "its object stays active";
    EXPECT_FALSE(SystemAudio::HasInstance()) << "none was created";
}
