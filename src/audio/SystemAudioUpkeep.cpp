// SystemAudio over time: the music slot, the fades, the per-frame upkeep, the listener, scene
// changes and focus.
#include "audio/SystemAudio.h"

#include "platform/app/Trace.h"
#include "platform/audio/AudioListener.h"
#include "platform/base/Log.h"
#include "platform/time/Clock.h"

namespace sl {

Ref<AudioSource> SystemAudio::PlayMusic(Ref<AudioCue> cue, float fadeOutTime, float fadeInTime) {
    // No music to stop and none to start: no reason to create the audio system.
    if (!cue && !HasInstance()) return nullptr;
    StopMusic(fadeOutTime);
    SystemAudio* self = Instance();
    if (!self) return nullptr;
    self->m_activeMusic = Play(cue);
    if (fadeInTime > 0 && self->m_activeMusic)
        self->StartSequence(self->FadeIn(self->m_activeMusic, fadeInTime));
    return self->m_activeMusic;
}

Ref<AudioSource> SystemAudio::PlayMusic(Ref<AudioCue> cue, float fadeTime) {
    return PlayMusic(cue, fadeTime, fadeTime);
}

Ref<AudioSource> SystemAudio::PlayMusic(std::string_view name, float fadeOutTime,
                                        float fadeInTime) {
    if (!HasInstance()) return nullptr;
    return PlayMusic(Instance()->FindCue(name), fadeOutTime, fadeInTime);
}

Ref<AudioSource> SystemAudio::PlayMusic(std::string_view name, float fadeTime) {
    return PlayMusic(name, fadeTime, fadeTime);
}

void SystemAudio::StopMusic(float fadeTime) {
    SystemAudio* self = Instance();
    if (!self) return;
    Stop(self->m_activeMusic, fadeTime);
    self->m_activeMusic.Reset();
}

SystemAudio::ClipInfoRef SystemAudio::FindRecord(const Ref<AudioSource>& source) const {
    for (const ClipInfoRef& info : m_activeAudio)
        if (info->source == source) return info;
    return nullptr;
}

Sequence SystemAudio::StopFade(Ref<AudioSource> source, float time) {
    const ClipInfoRef record = FindRecord(source);
    if (!record || time <= 0) {
        Stop(source, 0);
        co_return;
    }
    const float step = (1 / time) * record->defaultVolume;
    while (time > 0) {
        if (!source || !source->IsPlaying()) co_return; // the upkeep frees it
        const float dt = Time::deltaTime();
        time -= dt;
        record->defaultVolume -= dt * step;
        co_await WaitForEndOfFrame{};
    }
    Stop(source, 0);
}

Sequence SystemAudio::FadeIn(Ref<AudioSource> source, float time) {
    const ClipInfoRef record = FindRecord(source);
    if (!record || time <= 0) co_return;
    const float step = (1 / time) * record->defaultVolume;
    record->defaultVolume = 0;
    while (time > 0 && source && source->IsPlaying()) {
        const float dt = Time::deltaTime();
        time -= dt;
        record->defaultVolume += dt * step;
        co_await WaitForEndOfFrame{};
    }
}

bool SystemAudio::FindListener() {
    const AudioListener* listener = gameObject().GetScene().FindFirst<AudioListener>();
    m_audioListener = listener ? &listener->gameObject() : nullptr;
    return static_cast<bool>(m_audioListener);
}

void SystemAudio::Update() {
    if (!m_audioListener) FindListener();
    if (!m_audioListener) return;
    transform().SetPosition(m_audioListener->transform().Position());
    UpdateActiveAudio();
}

void SystemAudio::UpdateActiveAudio() {
    if (!m_hasFocus) return;
    // Handles read as absent rather than fail, so this pass cannot fail part way; finished
    // records are gathered first and removed after the walk (into the kept list, taken while
    // it is walked: stopping a source cannot reach a list in use).
    std::vector<ClipInfoRef> finished;
    finished.swap(m_finished);
    finished.clear();
    for (const ClipInfoRef& info : m_activeAudio)
        if (!KeepUp(*info)) finished.push_back(info);
    for (const ClipInfoRef& info : finished)
        EndRecord(info);
    for (ClipInfoRef& info : finished)
        if (info.use_count() == 1) m_spareRecords.push_back(std::move(info));
    finished.clear();
    m_finished.swap(finished);
}

bool SystemAudio::KeepUp(ClipInfo& info) const {
    AudioSource* source = info.source.Get();
    if (!source || !source->IsPlaying()) return false;
    if (info.emmitter) info.position = info.emmitter->transform().Position().XY();
    source->SetVolume(info.defaultVolume * GetFalloff(info.position));
    return true;
}

void SystemAudio::EndRecord(const ClipInfoRef& info) {
    std::erase(m_activeAudio, info);
    if (info->traced)
        Trace::Event("soundend", [&](TraceRecord& r) { r.Set("clip", info->clip->Name()); });
    if (AudioSource* source = info->source.Get()) Free(*source);
}

void SystemAudio::OnSceneLoaded() {
    if (!FindListener()) {
        if (Log::IsDebugBuild()) Log::Info("Unable to find audio listener in scene");
        return;
    }
    // Stop may start fades, which can change records; walk a copy.
    const std::vector<ClipInfoRef> records = m_activeAudio;
    for (const ClipInfoRef& info : records)
        if ((info->type & AudioCue::Music) == 0) Stop(info->source, 0.1f);
}

void SystemAudio::OnFocus(bool hasFocus) {
    m_hasFocus = hasFocus;
}

void SystemAudio::PostSync(bool /*saved*/) {}

} // namespace sl
