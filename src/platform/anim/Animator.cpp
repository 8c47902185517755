/*
 * Runs each layer of a controller as a small state machine and writes its clip's values to the
 * animated objects. Tick takes a layer through Advance, which moves time and fires events, then
 * CheckTransitions, which may Enter another state, then Apply, which writes the tracks. Entries of
 * m_layers and m_parameters match the controller's layers and parameter names by index, so
 * SetController rebuilds both. A layer's time is kept in unwrapped clip seconds, and Wrapped folds
 * it when the clip is sampled.
 */
#include "platform/anim/Animator.h"

#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextLabel.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Clock.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace sl {
namespace {

using Property = AnimationTrack::Property;

// Walks down one name at a time: "A/B" finds child A, then B below it. The first child with a
// matching name is taken with no return to later ones; an empty path gives the root, and a missing
// part gives null.
GameObject* FindPath(GameObject& root, const std::string& path) {
    Transform* t = &root.transform();
    size_t start = 0;
    while (t && start <= path.size() && !path.empty()) {
        const size_t slash = path.find('/', start);
        const std::string part = path.substr(start, slash - start);
        Transform* next = nullptr;
        for (Transform* child : t->Children())
            if (child->gameObject().Name() == part) {
                next = child;
                break;
            }
        t = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return t ? &t->gameObject() : nullptr;
}

// Where a looping clip is in its current pass.
float Wrapped(const AnimationClip& clip, float time) {
    // A clip that doesn't loop holds its end; a looping one of length 2 is at 1 when the time is
    // 5, and back at 0 exactly at its length.
    if (!clip.loop) return std::min(time, clip.length);
    return std::fmod(time, clip.length);
}

// Writes one track's value at `t` onto its target object.
void ApplyTrack(const AnimationTrack& track, GameObject& target, float t) {
    Transform& tf = target.transform();
    float v[4];
    switch (track.property) {
    case Property::Position:
        track.Sample(t, v);
        tf.SetLocalPosition({v[0], v[1], v[2]});
        break;
    case Property::Scale:
        track.Sample(t, v);
        tf.SetLocalScale({v[0], v[1], v[2]});
        break;
    case Property::Rotation:
        track.Sample(t, v);
        tf.SetLocalRotation(v[0]);
        break;
    case Property::Sprite:
        if (auto* r = target.GetComponent<SpriteRenderer>()) r->SetSprite(track.KeyAt(t).sprite);
        break;
    case Property::Active:
        // Left alone when the flag already matches, so SetActive is not called on every frame.
        if (target.ActiveSelf() != track.KeyAt(t).on) target.SetActive(track.KeyAt(t).on);
        break;
    case Property::Color:
    case Property::Alpha: {
        track.Sample(t, v);
        auto* r = target.GetComponent<SpriteRenderer>();
        auto* label = r ? nullptr : target.GetComponent<TextLabel>();
        // Starts from the present colour, so an alpha track keeps red, green and blue; a sprite
        // renderer takes precedence over a label.
        Color c = r ? r->GetColor() : label ? label->GetColor() : Color{};
        if (track.property == Property::Color)
            c = {v[0], v[1], v[2], v[3]};
        else
            c.a = v[0];
        if (r) r->SetColor(c);
        if (label) label->SetColor(c);
        break;
    }
    }
}

} // namespace

void Animator::Awake() {
    LoadController();
}

void Animator::LoadController() {
    // A controller already set through SetController is kept over the path.
    if (!m_controller && !m_controllerPath.IsEmpty())
        SetController(AnimatorController::Load(m_controllerPath.path));
}

void Animator::Update() {
    Tick(Time::deltaTime());
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    m_controller = std::move(controller);
    m_layers.clear();
    m_parameters.clear();
    if (!m_controller) return;
    m_parameters = m_controller->parameterDefaults;
    m_layers.resize(m_controller->layers.size());
    // The cleared layers start at state -1, so Enter sizes the bindings for each default state.
    for (size_t i = 0; i < m_layers.size(); ++i)
        Enter(i, m_controller->layers[i].defaultState, 0);
}

void Animator::SetBool(std::string_view name, bool value) {
    if (!m_controller) return;
    const int i = m_controller->FindParameter(name);
    if (i >= 0) m_parameters[static_cast<size_t>(i)] = value;
}

bool Animator::GetBool(std::string_view name) const {
    if (!m_controller) return false;
    const int i = m_controller->FindParameter(name);
    return i >= 0 && m_parameters[static_cast<size_t>(i)];
}

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
    LoadController(); // asked before its own creation handler ran (an earlier sibling's)
    if (!m_controller || layer < 0 || static_cast<size_t>(layer) >= m_layers.size()) return;
    const AnimatorLayer& data = m_controller->layers[static_cast<size_t>(layer)];
    const int index = data.FindState(state);
    if (index < 0) return;
    const float length = data.states[static_cast<size_t>(index)].clip->length;
    Enter(static_cast<size_t>(layer), index, normalizedTime * length);
    // Written at once, so the new pose doesn't wait for a Tick; events at the entry time wait for
    // the layer's next Advance.
    Apply(static_cast<size_t>(layer));
}

float Animator::GetCurrentStateLength(int layer) const {
    if (!m_controller || layer < 0 || static_cast<size_t>(layer) >= m_layers.size()) return 0;
    const LayerState& l = m_layers[static_cast<size_t>(layer)];
    const AnimatorState& s =
        m_controller->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(l.state)];
    // A 2 second clip at speed 0.5 takes 4 seconds.
    return s.clip->length / s.speed;
}

std::string_view Animator::CurrentStateName(int layer) const {
    if (!m_controller || layer < 0 || static_cast<size_t>(layer) >= m_layers.size()) return {};
    const LayerState& l = m_layers[static_cast<size_t>(layer)];
    return m_controller->layers[static_cast<size_t>(layer)]
        .states[static_cast<size_t>(l.state)]
        .name;
}

float Animator::NormalizedTime(int layer) const {
    if (!m_controller || layer < 0 || static_cast<size_t>(layer) >= m_layers.size()) return 0;
    const LayerState& l = m_layers[static_cast<size_t>(layer)];
    const auto& s =
        m_controller->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(l.state)];
    return l.time / s.clip->length;
}

void Animator::Enter(size_t layer, int state, float clipTime) {
    LayerState& l = m_layers[layer];
    const AnimationClip& clip =
        *m_controller->layers[layer].states[static_cast<size_t>(state)].clip;
    // Entering the same state again keeps the resolved targets; a different state has other
    // tracks, so its bindings start afresh.
    if (l.state != state) l.bindings.assign(clip.tracks.size(), {});
    l.state = state;
    l.time = clipTime;
    l.fireFromStart = true;
}

void Animator::Tick(float dt) {
    if (!m_controller) return;
    for (size_t i = 0; i < m_layers.size(); ++i) {
        // Transitions come between time and output, so the frame shows the state just entered.
        // Later layers write last and win where two key the same property.
        Advance(i, dt);
        CheckTransitions(i);
        Apply(i);
    }
}

void Animator::Advance(size_t layer, float dt) {
    LayerState& l = m_layers[layer];
    const AnimatorState& s = m_controller->layers[layer].states[static_cast<size_t>(l.state)];
    const AnimationClip& clip = *s.clip;
    const float from = l.time;
    l.time += dt * s.speed;
    // Cleared before any handler runs, so a Play from a handler can set it again for the next
    // Advance.
    const bool inclusive = std::exchange(l.fireFromStart, false);
    if (clip.events.empty()) return;
    if (!clip.loop) {
        FireEvents(clip, from, std::min(l.time, clip.length), inclusive);
        return;
    }
    // Each pass of a looping clip fires its events once.
    float start = Wrapped(clip, from);
    float remaining = l.time - from;
    bool startInclusive = inclusive;
    // With length 1, a step from 0.75 to 1.25 fires 0.75 to 1, then 0 to 0.25. The second range
    // includes its start, so an event at 0 counts; the first does so only just after entry, even
    // when the step is 0.
    while (remaining > 0 || startInclusive) {
        const float end = std::min(clip.length, start + remaining);
        FireEvents(clip, start, end, startInclusive);
        remaining -= end - start;
        if (remaining <= 0) break;
        start = 0;
        startInclusive = true;
    }
}

void Animator::FireEvents(const AnimationClip& clip, float from, float to, bool inclusive) {
    for (const AnimationEvent& e : clip.events) {
        if (e.time > to) break;
        // Leaving out `from` keeps an event at the end of one step from firing again in the next.
        if (e.time < from || (e.time == from && !inclusive)) continue;
        switch (e.argKind) {
        case AnimationEvent::Arg::None:
            gameObject().SendMessage(e.function);
            break;
        case AnimationEvent::Arg::String:
            gameObject().SendMessage(e.function, e.text);
            break;
        case AnimationEvent::Arg::Int:
            gameObject().SendMessage(e.function, e.number);
            break;
        case AnimationEvent::Arg::Object:
            gameObject().SendMessage(e.function, Ref<GameObject>(FindPath(gameObject(), e.text)));
            break;
        }
        if (!m_controller) return; // a handler took the controller away
    }
}

void Animator::CheckTransitions(size_t layer) {
    LayerState& l = m_layers[layer];
    const AnimatorLayer& data = m_controller->layers[layer];
    const float normalized = l.time / data.states[static_cast<size_t>(l.state)].clip->length;
    for (const AnimatorTransition& t : data.transitions) {
        // A negative `from` matches every state. A move to the current state is skipped, so an
        // any-state transition doesn't restart it each frame.
        if ((t.from >= 0 && t.from != l.state) || t.to == l.state) continue;
        // The time is unwrapped, so an exit time of 1.5 is reached after one and a half passes.
        if (t.exitTime && normalized < *t.exitTime) continue;
        bool met = true;
        for (const auto& c : t.conditions)
            met = met && m_parameters[static_cast<size_t>(c.parameter)] == c.value;
        if (!met) continue;
        // The time past the exit point carries into the new state.
        const float over = t.exitTime ? (normalized - *t.exitTime) *
                                            data.states[static_cast<size_t>(l.state)].clip->length
                                      : 0.0f;
        Enter(layer, t.to, 0);
        // Length 2, time 1.75 and exit time 0.75 give over = 0.25. Advance multiplies by the
        // speed, so dividing by it here puts the new clip 0.25 seconds in, and events on the way
        // fire.
        if (over > 0) Advance(layer, over / data.states[static_cast<size_t>(t.to)].speed);
        // At most one transition is taken per call, and list order decides which.
        return;
    }
}

GameObject* Animator::Resolve(Binding& b, const std::string& path) {
    if (!b.resolved) {
        // A path that finds nothing is remembered too, so it isn't searched again until the
        // bindings are reset.
        b.target = path.empty() ? &gameObject() : FindPath(gameObject(), path);
        b.resolved = true;
    }
    return b.target.Get();
}

void Animator::Apply(size_t layer) {
    LayerState& l = m_layers[layer];
    const AnimationClip& clip =
        *m_controller->layers[layer].states[static_cast<size_t>(l.state)].clip;
    const float t = Wrapped(clip, l.time);
    for (size_t i = 0; i < clip.tracks.size(); ++i) {
        const AnimationTrack& track = clip.tracks[i];
        GameObject* target = Resolve(l.bindings[i], track.path);
        if (!target) continue;
        ApplyTrack(track, *target, t);
    }
}

} // namespace sl
