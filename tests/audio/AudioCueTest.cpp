#include "audio/AudioFixture.h"
#include "platform/app/Random.h"

using namespace sl;
using sl::test::AudioFixture;
using sl::test::ToneClip;

namespace {

class Cues : public AudioFixture {
protected:
    AudioCue& cue = MakeCue("Cue", {ToneClip("a", 0.1f), ToneClip("b", 0.1f)});

    void Weights(float a, float b, float total) {
        cue.m_sounds[0].m_weight = a;
        cue.m_sounds[1].m_weight = b;
        cue.m_totalWeight = total;
    }
    // Which clip the draw of `seed` picks: 0, 1, or -1 for none.
    int Choice(uint64_t seed) {
        Random::Seed(seed);
        const AudioCue::Clip* clip = cue.GetClip();
        return clip ? static_cast<int>(clip - cue.m_sounds.data()) : -1;
    }
    static float Draw(uint64_t seed, float total) {
        Random::Seed(seed);
        return Random::Range(0.0f, total);
    }
};

} // namespace

TEST_F(Cues, TheChoiceFollowsTheDrawAgainstTheRunningSum) {
    struct Case {
        float a, b, total;
    };
    for (const Case c : {Case{100, 300, 400}, Case{100, 300, 800}, Case{100, 300, 200},
                         Case{0, 100, 100}, Case{50, 0, 50}}) {
        Weights(c.a, c.b, c.total);
        for (uint64_t seed = 1; seed <= 200; ++seed) {
            const float r = Draw(seed, c.total);
            const int expected = r < c.a ? 0 : r < c.a + c.b ? 1 : -1;
            ASSERT_EQ(Choice(seed), expected)
                << "weights " << c.a << "/" << c.b << " of " << c.total << ", draw " << r;
        }
    }
}

TEST_F(Cues, WeightsShareTheChoicesInProportion) {
    Weights(100, 300, 400);
    int second = 0;
    for (uint64_t seed = 1; seed <= 4000; ++seed)
        second += Choice(seed) == 1;
    EXPECT_NEAR(second / 4000.0, 0.75, 0.03);
}

TEST_F(Cues, UpdateWeightsSumsOrFallsBackToOne) {
    Weights(100, 300, 0);
    cue.UpdateWeights();
    EXPECT_EQ(cue.m_totalWeight, 400);
    Weights(0, 0, 0);
    cue.UpdateWeights();
    EXPECT_EQ(cue.m_totalWeight, 1) << "all weights 0";
    for (uint64_t seed = 1; seed <= 50; ++seed)
        EXPECT_EQ(Choice(seed), -1) << "a cue of weights 0 stays silent";
    cue.m_sounds.clear();
    cue.UpdateWeights();
    EXPECT_EQ(Choice(3), -1) << "no clips";
}

TEST_F(Cues, AnUnsetTotalIsComputedOnTheFirstChoice) {
    Weights(0, 100, 0);
    EXPECT_EQ(Choice(5), 1);
    EXPECT_EQ(cue.m_totalWeight, 100);
}

TEST_F(Cues, TheChanceDecidesWhetherAPlaySounds) {
    for (const float chance : {0.0f, 0.3f, 1.0f, 2.0f}) {
        cue.m_chance = chance;
        Weights(100, 0, 100);
        for (uint64_t seed = 1; seed <= 60; ++seed) {
            // The clip choice draws first, then the chance.
            Random::Seed(seed);
            Random::Range(0, 100);
            const bool sounds = !(Random::Range(0, 1) > chance);
            Random::Seed(seed);
            const Ref<AudioSource> source = SystemAudio::Play(cue);
            ASSERT_EQ(static_cast<bool>(source), sounds) << "chance " << chance << " seed " << seed;
            if (source) SystemAudio::Stop(source, 0);
            Frames(1); // the upkeep drops the record, so the next play is no duplicate
        }
    }
}
