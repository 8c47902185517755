#include "audio/AudioFixture.h"
#include "platform/app/Random.h"

#include <utility>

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
};

} // namespace

// The first draw after Random::Seed(seed) as a fraction of its range, worked out from PCG32's
// published definition: seed 12 draws 0.0598, 28 0.2475, 4 0.3191, 1 0.7871, 7 0.9422.
TEST_F(Cues, TheChoiceFollowsTheDrawAgainstTheRunningSum) {
    for (const auto& [seed, fraction] : {std::pair<uint64_t, float>{12, 0.0598f},
                                         {28, 0.2475f},
                                         {4, 0.3191f},
                                         {1, 0.7871f},
                                         {7, 0.9422f}}) {
        Random::Seed(seed);
        ASSERT_NEAR(Random::Range(0, 1), fraction, 1e-4) << "seed " << seed;
    }
    // The draw is the fraction of the total; the first clip whose running sum passes it plays.
    struct Case {
        float a, b, total;
        uint64_t seed;
        int clip;
    };
    for (const Case c : {
             Case{100, 300, 400, 12, 0}, // 23.9 < 100
             Case{100, 300, 400, 28, 0}, // 99.0 < 100
             Case{100, 300, 400, 4, 1},  // 127.6: past 100, under 400
             Case{100, 300, 400, 7, 1},  // 376.9
             Case{100, 300, 800, 12, 0}, // 47.8
             Case{100, 300, 800, 4, 1},  // 255.3
             Case{100, 300, 800, 1, -1}, // 629.7: past the sum of the weights, silence
             Case{100, 300, 200, 4, 0},  // 63.8
             Case{100, 300, 200, 7, 1},  // 188.4: a total under the sum never draws past it
             Case{0, 100, 100, 12, 1},   // 6.0: a weight of 0 is never chosen
             Case{50, 0, 50, 7, 0},      // 47.1
         }) {
        Weights(c.a, c.b, c.total);
        EXPECT_EQ(Choice(c.seed), c.clip)
            << "weights " << c.a << "/" << c.b << " of " << c.total << ", seed " << c.seed;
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
