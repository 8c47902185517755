// The game's audio per frame: 64 active sounds, one new play and the upkeep each frame, on the
// loopback device (its mixing is measured apart, since it is OpenAL's work, not the game's).

#include "audio/SystemAudio.h"
#include "platform/app/Engine.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioModule.h"
#include "platform/scene/GameObject.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

using namespace sl;

// The samples all hold the same level, 0.1, in mono at 48 kHz: 0.02 s gives 960 of them, 2 s gives
// 96,000.
AudioClipRef Tone(const std::string& name, float seconds) {
    std::vector<float> samples(static_cast<size_t>(seconds * 48000), 0.1f);
    return std::make_shared<const AudioClip>(name, 48000, 1, std::move(samples));
}

// Members are destroyed in reverse order, so the module goes before the scope and the engine it
// was built on.
struct AudioScene {
    Engine engine;
    Engine::Scope scope{engine};
    std::unique_ptr<AudioModule> module;
    AudioDevice* device = nullptr;
    SystemAudio* audio = nullptr;
    std::vector<AudioCue*> shots;

    AudioScene() {
        // Set before the device opens, because OpenAL Soft reads its driver choice from the
        // environment when it initialises.
        setenv("ALSOFT_DRIVERS", "null", 1);
        module = std::make_unique<AudioModule>(engine, AudioDevice::OpenLoopback());
        device = module->Device();
        Scene& scene = engine.GetScene();
        scene.CreateObject("Main Camera").AddComponent<AudioListener>();
        audio = &scene.CreateObject("SystemAudio").AddComponent<SystemAudio>();
        for (int i = 0; i < 64; ++i) {
            AudioCue& cue = MakeCue("Loop" + std::to_string(i), Tone("loop", 2));
            // Looping keeps the 2 s clips sounding however many iterations run; the flag has to be
            // set before the cue is played.
            cue.m_sounds[0].m_loop = true;
            SystemAudio::Play(&cue);
        }
        // Taken in turn, each shot comes round again after 8 frames, about 133 ms, well past its
        // 20 ms length.
        for (int i = 0; i < 8; ++i)
            shots.push_back(&MakeCue("Shot" + std::to_string(i), Tone("shot", 0.02f)));
    }

    AudioCue& MakeCue(const std::string& name, AudioClipRef clip) {
        AudioCue& cue = engine.GetScene().CreateObject(name).AddComponent<AudioCue>();
        AudioCue::Clip c;
        c.m_sound = std::move(clip);
        cue.m_sounds.push_back(std::move(c));
        cue.UpdateWeights();
        return cue;
    }
};

void BM_PlayAndUpkeepWith64Sounds(benchmark::State& state) {
    AudioScene s;
    size_t frame = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(SystemAudio::Play(s.shots[frame++ % s.shots.size()]));
        s.audio->UpdateActiveAudio();
        // Rendering moves playback on by one frame so that the shots can end, but its cost stays
        // out of the figure.
        state.PauseTiming();
        s.device->Render(1.0 / 60.0);
        state.ResumeTiming();
    }
    state.counters["active"] = static_cast<double>(s.audio->ActiveAudio().size());
}
BENCHMARK(BM_PlayAndUpkeepWith64Sounds)->Unit(benchmark::kMicrosecond);

// Only the 64 loops sound here, as no shot is played and no upkeep runs.
void BM_LoopbackMixOf64Sounds(benchmark::State& state) {
    AudioScene s;
    for (auto _ : state)
        s.device->Render(1.0 / 60.0);
}
BENCHMARK(BM_LoopbackMixOf64Sounds)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
