#pragma once
// The engine's audio upkeep: once per frame it runs the audio clock of every source (start
// delays), places the listener and renders the frame's samples on a loopback device.

#include "platform/audio/AudioDevice.h"
#include "platform/base/EngineModule.h"

#include <memory>

namespace sl {

class ModuleHost;

class AudioModule final : public EngineModule {
public:
    /// Drives `device` (which may be absent: then sources stay silent) for the engine behind
    /// `host`, once its owner adds it there.
    AudioModule(ModuleHost& host, std::unique_ptr<AudioDevice> device);
    ~AudioModule() override;
    AudioModule(const AudioModule&) = delete;
    AudioModule& operator=(const AudioModule&) = delete;

    ModulePhase Phase() const override { return ModulePhase::Audio; }
    void AudioUpkeep() override;
    void Resimulation(bool on) override {
        if (m_device) m_device->SetSilentStarts(on);
    }

    AudioDevice* Device() const { return m_device.get(); }

private:
    ModuleHost& m_host;
    std::unique_ptr<AudioDevice> m_device;
};

} // namespace sl
