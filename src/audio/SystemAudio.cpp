/*
 * Starts sounds on pooled sources and tracks them until they end. A cue play passes its gates in
 * PlayCue, takes a source through StartSource, is noted by Record, and then hands over to
 * PlayAlso, which may re-enter PlayCue; a bare clip skips the cue's steps but shares the rest. The
 * records in m_activeAudio are shared state: IsDuplicate reads them to refuse a repeat and
 * SetVolume rescales through them. A pooled source counts as free while its object is inactive, so
 * taking one activates it and Free deactivates it.
 */
#include "audio/SystemAudio.h"

#include "platform/app/Random.h"
#include "platform/app/Trace.h"
#include "platform/base/Log.h"

#include <algorithm>

namespace sl {
namespace {

// The result says whether the event was traced; callers keep it in the sound's record.
bool TraceSound(std::string_view cue, const AudioClip& clip) {
    return Trace::Event("sound",
                        [&](TraceRecord& r) { r.Set("cue", cue).Set("clip", clip.Name()); });
}

} // namespace

void SystemAudio::AudioTypeVolume::DescribeFields(FieldSet<AudioTypeVolume>& f) {
    f.Add("m_type", &AudioTypeVolume::m_type).Add("m_volume", &AudioTypeVolume::m_volume);
}

void SystemAudio::Describe(TypeBuilder<SystemAudio>& b) {
    b.Field("m_volumeByType", &SystemAudio::m_volumeByType)
        .Field("m_audioCues", &SystemAudio::m_audioCues)
        .Field("m_noDuplicateTime", &SystemAudio::m_noDuplicateTime);
}

void SystemAudio::Awake() {
    SetSingleton(true);
    gameObject().MarkPersistent();
    for (int i = 0; i < AUDIO_SOURCE_POOL_SIZE; ++i)
        m_audioSources.push_back(NewPooledSource());
    if (!FindListener() && Log::IsDebugBuild()) Log::Info("Unable to find audio listener in scene");
    m_activeAudio.clear();
    m_activeMusic.Reset();
}

Ref<AudioSource> SystemAudio::NewPooledSource() {
    GameObject& object = gameObject().GetScene().CreateObject(STRING_NAME_PREFIX, &gameObject());
    AudioSource& source = object.AddComponent<AudioSource>();
    // Inactive means free: TakeFromPool looks for exactly this state.
    object.SetActive(false);
    return source;
}

// ---- Plays ----

Ref<AudioSource> SystemAudio::Play(Ref<AudioCue> cue) {
    return Play(cue, nullptr, s_audioSourceDefaultList);
}

Ref<AudioSource> SystemAudio::Play(Ref<AudioCue> cue, Transform* emmitter) {
    return Play(cue, emmitter, s_audioSourceDefaultList);
}

Ref<AudioSource> SystemAudio::Play(Ref<AudioCue> cue, SourceList& sources) {
    return Play(cue, nullptr, sources);
}

Ref<AudioSource> SystemAudio::Play(Ref<AudioCue> cue, Transform* emmitter, SourceList& sources) {
    if (!cue) return nullptr;
    SystemAudio* self = Instance();
    if (!self) return nullptr;
    // Each request starts with an empty chain, so a cue played by an earlier request never blocks
    // this one.
    std::vector<const AudioCue*> chain;
    return self->PlayCue(*cue, emmitter, sources, chain);
}

Ref<AudioSource> SystemAudio::PlayCue(AudioCue& cue, Transform* emmitter, SourceList& sources,
                                      std::vector<const AudioCue*>& chain) {
    const AudioCue::Clip* clip = cue.GetClip();
    if (!clip) return nullptr;
    // A chance of 0.25 lets about a quarter of the plays through. Any refusal up to the start of
    // the source also drops the follow-up cue, since PlayAlso is reached only after a sound has
    // started.
    if (Random::Range(0.0f, 1.0f) > cue.m_chance) return nullptr;
    if (!clip->m_sound || IsDuplicate(clip->m_sound.get())) return nullptr;
    // One draw a statement: the cue's volume first, then the clip's.
    const float cueVolume = DrawRange(cue.m_volume, 1);
    const float clipVolume = DrawRange(clip->m_volume, 1);
    // The factors multiply: a cue draw of 0.8, a clip draw of 0.5 and a type volume of 0.5 give
    // 0.2.
    const float volume = cueVolume * clipVolume * TypeVolume(cue.m_type);
    const float pitch = DrawRange(clip->m_pitch, 1);
    const float delay = DrawRange(cue.m_startDelay, 0);
    Ref<AudioSource> source =
        StartSource(clip->m_sound, volume, pitch, cue.m_priority, clip->m_loop, delay);
    if (!source) return nullptr;
    const bool traced = TraceSound(cue.Name(), *clip->m_sound);
    // The default list is recognised by its address, not its contents, so it must be passed by
    // reference all the way from the public overloads.
    if (&sources != &s_audioSourceDefaultList) sources.push_back(source);
    if (!emmitter) emmitter = &transform();
    // Recording comes before the follow-up so that IsDuplicate can already see this sound if the
    // chain returns to the same clip.
    Record(source, cue.m_type, volume, pitch, emmitter, clip->m_sound, traced);
    PlayAlso(cue, emmitter, sources, chain);
    return source;
}

void SystemAudio::PlayAlso(const AudioCue& cue, Transform* emmitter, SourceList& sources,
                           std::vector<const AudioCue*>& chain) {
    AudioCue* next = cue.m_alsoPlay.Get();
    if (!next) return;
    // Without a duplicate window nothing else ends a chain that loops back on itself: there a
    // cue already played in this request ends it.
    if (!(m_noDuplicateTime > 0)) {
        // The current cue is added before the search, so a cue that names itself ends here as
        // well. For A, B, A: A is pushed and B plays, then B is pushed, A is found and the chain
        // stops.
        chain.push_back(&cue);
        if (std::find(chain.begin(), chain.end(), next) != chain.end()) return;
    }
    // The follow-up's source is not returned; the caller reaches it only through a collecting
    // list.
    PlayCue(*next, emmitter, sources, chain);
}

Ref<AudioSource> SystemAudio::Play(std::string_view cueName, Transform* emmitter) {
    if (!HasInstance()) return nullptr;
    const Ref<AudioCue> cue = Instance()->FindCue(cueName);
    if (!cue && Log::IsDebugBuild()) Log::Warning("Sound cue not found: " + std::string(cueName));
    // A cue that was not found goes on as null, and the overload answers with null.
    return Play(cue, emmitter);
}

Ref<AudioSource> SystemAudio::Play(const AudioClipRef& clip, float volume, float pitch, bool loop,
                                   int type, Transform* emmitter) {
    if (!clip) return nullptr;
    SystemAudio* self = Instance();
    if (!self || self->IsDuplicate(clip.get())) return nullptr;
    volume *= self->TypeVolume(type);
    Ref<AudioSource> source = self->StartSource(clip, volume, pitch, 0, loop, 0);
    if (!source) return nullptr;
    const bool traced = TraceSound("", *clip);
    self->Record(source, type, volume, pitch, emmitter ? emmitter : &self->transform(), clip,
                 traced);
    return source;
}

Ref<AudioSource> SystemAudio::StartSource(const AudioClipRef& clip, float volume, float pitch,
                                          int priority, bool loop, float delay) {
    const std::string name =
        Log::IsDebugBuild() ? STRING_NAME_PREFIX + clip->Name() : STRING_NAME_PREFIX;
    Ref<AudioSource> source = SpawnAudioSource(name, transform().Position().XY());
    if (!source) return nullptr;
    source->transform().SetParent(&transform(), false);
    // The source sits at the system's own place whatever the emitter; the emitter's object and
    // position are kept only in the record.
    source->transform().SetLocalPosition({0, 0, 0});
    // Clip, volume and pitch are set before playback begins, as a source from the pool still
    // carries the settings of its last use.
    SetSource(*source, clip, volume, pitch, priority);
    source->SetLoop(loop);
    if (delay > 0)
        source->PlayDelayed(delay);
    else
        source->Play();
    return source;
}

void SystemAudio::Record(const Ref<AudioSource>& source, int type, float volume, float pitch,
                         Transform* emmitter, const AudioClipRef& clip, bool traced) {
    ClipInfoRef info;
    if (m_spareRecords.empty()) {
        info = std::make_shared<ClipInfo>();
    } else {
        // A spare record is moved out before its slot is popped. The assignment below overwrites
        // all of its fields, so nothing of the previous sound remains.
        info = std::move(m_spareRecords.back());
        m_spareRecords.pop_back();
    }
    *info = {source, type,  volume, pitch, &emmitter->gameObject(), emmitter->Position().XY(),
             clip,   traced};
    m_activeAudio.push_back(std::move(info));
}

bool SystemAudio::IsDuplicate(const AudioClip* clip) const {
    for (const ClipInfoRef& info : m_activeAudio) {
        const AudioSource* s = info->source.Get();
        // A finished sound reads position 0 too, but it is no duplicate.
        if (s && s->IsPlaying() && s->Clip().get() == clip && s->Time() < m_noDuplicateTime)
            return true;
    }
    return false;
}

float SystemAudio::TypeVolume(int type) const {
    float volume = 1;
    // Every entry sharing a flag with the type counts. For type 9 (Sound and Menu), entries of 0.5
    // for Sound and 0.4 for Menu give 0.2; with no match the volume stays 1.
    for (const AudioTypeVolume& entry : m_volumeByType)
        if ((entry.m_type & type) != 0) volume *= entry.m_volume;
    return volume;
}

Ref<AudioCue> SystemAudio::FindCue(std::string_view name) const {
    for (const Ref<AudioCue>& cue : m_audioCues)
        if (cue && cue->Name() == name) return cue;
    return nullptr;
}

// ---- The pool ----

AudioSource* SystemAudio::TakeFromPool() {
    for (Ref<AudioSource>& entry : m_audioSources) {
        if (!entry) entry = NewPooledSource(); // its object was destroyed
        if (!entry->gameObject().ActiveSelf()) return entry.Get();
    }
    // With all sources in use the pool grows instead of refusing or cutting off a sound.
    m_audioSources.push_back(NewPooledSource());
    return m_audioSources.back().Get();
}

Ref<AudioSource> SystemAudio::SpawnAudioSource(const std::string& name, Vec2 position) {
    AudioSource* taken = TakeFromPool();
    if (!taken) {
        if (Log::IsDebugBuild()) Log::Info("Failed to spawn audio source");
        return nullptr;
    }
    GameObject& object = taken->gameObject();
    // Activation marks the source as taken, so the next TakeFromPool passes it over.
    object.SetActive(true);
    if (Log::IsDebugBuild()) object.SetName(name);
    object.transform().SetPosition({position.x, position.y, 0});
    return taken;
}

void SystemAudio::SetSource(AudioSource& source, const AudioClipRef& clip, float volume,
                            float pitch, int priority) {
    source.SetLinearRolloff(true);
    source.SetDopplerLevel(0.2f);
    source.SetMinDistance(0);
    source.SetMaxDistance(50);
    source.SetPriority(priority);
    source.SetPitch(pitch);
    source.SetClip(clip);
    // The position must already be set when this runs, because the falloff is asked for the
    // source's current place.
    source.SetVolume(volume * GetFalloff(source.transform().Position().XY()));
    source.SetSpatialBlend(0);
}

// Every position gives full volume, so distance changes nothing here.
float SystemAudio::GetFalloff(Vec2 /*soundPos*/) const {
    return 1;
}

// ---- Stopping and per-type volumes ----

void SystemAudio::Stop(const Ref<AudioSource>& source, float overTime) {
    if (!HasInstance() || !source || !source->IsPlaying()) return;
    SystemAudio& self = *Instance();
    if (overTime <= 0)
        Free(*source);
    else
        self.StartSequence(self.StopFade(source, overTime));
}

void SystemAudio::Stop(Ref<AudioSource>* source, float overTime) {
    if (!source) return;
    // The stop must come first: it needs the handle, and a fade receives its own copy before the
    // caller's is cleared.
    Stop(*source, overTime);
    source->Reset();
}

void SystemAudio::Free(AudioSource& source) {
    source.Stop();
    // This returns the source to the pool; the object is kept for the next play.
    source.gameObject().SetActive(false);
}

void SystemAudio::SetVolume(AudioCue::eAudioType type, float volume) {
    SystemAudio* self = Instance();
    if (!self) return;
    // Silence is stored as -1 because a stored 0 could not be divided by later. A record at 0.2
    // under a type volume of 0.5 goes to -0.4 (ratio -2), and setting 0.5 again brings it back to
    // 0.2 (ratio -0.5).
    if (volume <= 0) volume = -1;
    float old = 1;
    // Only an entry whose flags equal the type exactly is replaced; one that combines it with
    // other flags stays, and a separate entry is added beside it.
    auto entry = std::find_if(self->m_volumeByType.begin(), self->m_volumeByType.end(),
                              [&](const AudioTypeVolume& e) { return e.m_type == type; });
    if (entry != self->m_volumeByType.end()) {
        old = entry->m_volume;
        entry->m_volume = volume;
    } else {
        // Here the old volume stays 1, matching TypeVolume, which treats a type without an entry
        // as 1.
        self->m_volumeByType.push_back({type, volume});
    }
    // An authored volume of 0 cannot be scaled back from; the active sounds stay as they are.
    const float ratio = old != 0 ? volume / old : 1.0f;
    for (const ClipInfoRef& info : self->m_activeAudio) {
        // Unlike the entry search, a sound is affected if it merely includes the flag.
        if ((info->type & type) == 0) continue;
        if (AudioSource* s = info->source.Get()) s->SetVolume(ratio * s->Volume());
        // The record is scaled along with the source, since the upkeep writes this value back and
        // would otherwise undo the change.
        info->defaultVolume *= ratio;
    }
}

float SystemAudio::GetVolume(AudioCue::eAudioType type) {
    SystemAudio* self = Instance();
    if (!self) return 1;
    // The clamp reports a silenced type, stored as -1, as 0. Only an exact entry is read, so the
    // result can differ from the product TypeVolume applies.
    for (const AudioTypeVolume& e : self->m_volumeByType)
        if (e.m_type == type) return std::clamp(e.m_volume, 0.0f, 1.0f);
    return 1;
}

} // namespace sl
