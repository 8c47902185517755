#include "platform/audio/AudioModule.h"

#include "platform/app/Engine.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"

#include <AL/al.h>

namespace sl {

AudioModule::AudioModule(Engine& engine, std::unique_ptr<AudioDevice> device)
    : m_engine(engine), m_device(std::move(device)) {
    m_engine.AddModule(*this);
}

AudioModule::~AudioModule() {
    m_engine.RemoveModule(*this);
}

void AudioModule::AudioUpkeep() {
    // The audio clock runs on real time: the game's time scale does not slow sounds.
    const float seconds = m_engine.GetClock().UnscaledDeltaTime();
    Scene& scene = m_engine.GetScene();
    scene.ForEach<AudioSource>([&](AudioSource& s) { s.AdvanceAudioClock(seconds); });
    if (!m_device) return;
    if (const AudioListener* listener = scene.FindFirst<AudioListener>()) {
        const Vec3 p = listener->transform().Position();
        alListener3f(AL_POSITION, p.x, p.y, p.z);
    }
    m_device->Render(seconds);
}

} // namespace sl
