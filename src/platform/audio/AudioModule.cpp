/*
 * Once per frame the sources' clocks advance first, then the listener is placed and the device
 * renders, so a sound whose delay ends this frame is already in this frame's samples. Without a
 * device the clocks still run.
 */
#include "platform/audio/AudioModule.h"

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/Scene.h"
#include "platform/time/Clock.h"
#include "platform/time/ModuleHost.h"

#include <AL/al.h>

namespace sl {

AudioModule::AudioModule(ModuleHost& host, std::unique_ptr<AudioDevice> device)
    : m_host(host), m_device(std::move(device)) {
    m_host.GetScene().GetServices().Set(m_device.get());
}

AudioModule::~AudioModule() {
    // The scene holds only a plain pointer, so it is withdrawn before m_device is destroyed.
    m_host.GetScene().GetServices().Withdraw(m_device.get());
}

void AudioModule::AudioUpkeep() {
    // The audio clock runs on real time: the game's time scale does not slow sounds.
    const float seconds = m_host.GetClock().UnscaledDeltaTime();
    Scene& scene = m_host.GetScene();
    scene.ForEach<AudioSource>([&](AudioSource& s) { s.AdvanceAudioClock(seconds); });
    if (!m_device) return;
    m_device->MakeCurrent();
    if (const AudioListener* listener = scene.FindFirst<AudioListener>()) {
        const Vec3 p = listener->transform().Position();
        alListener3f(AL_POSITION, p.x, p.y, p.z);
    }
    m_device->Render(seconds);
}

} // namespace sl
