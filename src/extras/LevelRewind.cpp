#include "extras/LevelRewind.h"

#include "body/HUD.h"
#include "core/SystemTime.h"
#include "extras/LevelControls.h"
#include "platform/app/Engine.h"
#include "platform/app/Trace.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/save/Progress.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/StateDigest.h"
#include "player/Player.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace sl {
namespace {

// What the recording keeps out: the controls that act outside the level.
bool Kept(const std::string& button) {
    return button != "Rewind" && button != "VolumeUp" && button != "VolumeDown" &&
           button != "Restart";
}

// What stays live while the level stands still on a kept frame.
bool RewindButton(const std::string& name) {
    return name == "Rewind";
}

const GameObject& RootOf(const GameObject& o) {
    const GameObject* at = &o;
    while (const GameObject* p = at->Parent())
        at = p;
    return *at;
}

} // namespace

LevelRewind::LevelRewind(Engine& engine, InputSystem& input) : m_engine(engine), m_input(input) {
    m_engine.GetScene().GetServices().Set(this);
    // Made after a level has loaded (no frame of it has run yet), that level starts here;
    // otherwise the next load starts one.
    if (engine.ActiveSceneName().empty()) return;
    m_scene = engine.ActiveSceneName();
    m_clockAtLoad = engine.GetClock().Save();
    m_randomAtLoad = m_engine.GetRandom().Save();
    ResetPhysics();
}

LevelRewind::~LevelRewind() {
    m_engine.GetScene().GetServices().Withdraw(this);
}

LevelRewind* LevelRewind::Current() {
    const Scene* scene = Scene::Active();
    return scene ? scene->GetServices().Get<LevelRewind>() : nullptr;
}

void LevelRewind::ResetPhysics() {
    if (PhysicsWorld* physics = PhysicsWorld::Of(m_engine.GetScene())) physics->Reset();
}

void LevelRewind::BeforeSceneAdopt() {
    ResetPhysics();
    if (m_engine.Resimulating()) {
        m_engine.GetClock().Restore(*m_clockAtLoad);
        m_engine.GetRandom().Restore(m_randomAtLoad);
        return;
    }
    m_scene = m_engine.ActiveSceneName();
    m_clockAtLoad = m_engine.GetClock().Save();
    m_randomAtLoad = m_engine.GetRandom().Save();
    m_frames.Clear();
    m_inViewFrom.reset();
    m_holding = false;
}

bool LevelRewind::Holding() const {
    return m_holding && !m_engine.Resimulating();
}

void LevelRewind::BeginFrame() {
    if (m_engine.Resimulating()) return;
    NoteInView();
    if (SystemTime::Paused() && !m_holding) {
        // Paused frames are kept (the pause is replayed with them); rewinding waits.
        Keep();
        return;
    }
    // Under the opening fade the level plays on, so a press there holds it where the fade
    // ends; once the goal is reached the button does nothing.
    const bool held =
        m_input.Layer().GetButton("Rewind") && m_inViewFrom && !Player::WonIn(m_engine.GetScene());
    Clock& clock = m_engine.GetClock();
    if (held) {
        const bool first = !m_holding;
        m_holding = true;
        m_heldFor += first ? kHoldPerStep : clock.UnscaledDeltaTime();
        if (m_heldFor >= kHoldPerStep) {
            m_heldFor -= kHoldPerStep;
            StepBack();
        }
        // Until then the level stands still on the last kept frame's controls (none at the
        // start), so no other control reaches it.
        m_input.ReplayNextFrame(m_frames.Last().input, &RewindButton);
        return;
    }
    if (m_holding) {
        // Let go: this frame still ran without time; the next one continues.
        m_holding = false;
        m_heldFor = 0;
        clock.SetTimeScale(m_scaleHeld);
        return;
    }
    Keep();
}

void LevelRewind::NoteInView() {
    const size_t now = m_frames.Size();
    if (m_inViewFrom && *m_inViewFrom <= now) return;
    const HUD* hud = m_engine.GetScene().FindFirst<HUD>();
    m_inViewFrom = hud && hud->FadeCovers() ? std::nullopt : std::optional(now);
}

void LevelRewind::StepBack() {
    const size_t now = m_frames.Size();
    const size_t target = std::max(m_frames.StepBack(now, kStepBack - 1e-4f), *m_inViewFrom);
    if (target >= now) return; // on the earliest frame in view already
    // A goal reached in this frame, the first of the hold, still stands.
    m_engine.RunAfterFrame(*this, [this, target] {
        if (!Player::WonIn(m_engine.GetScene())) RewindTo(target);
    });
}

void LevelRewind::Keep() {
    RecordedFrame frame{m_engine.GetClock().FrameRealSeconds(), m_input.CaptureFrame()};
    frame.input.held &= m_input.Layer().ButtonSlots(&Kept);
    m_frames.Append(frame);
}

bool LevelRewind::RewindTo(size_t frame) {
    if (!m_clockAtLoad || m_scene.empty()) return false;
    frame = std::min(frame, m_frames.Size());
    Clock& clock = m_engine.GetClock();
    const uint64_t liveFrame = clock.FrameCount();
    // The replay starts unpaused, as the level did; the pauses kept come back with it.
    if (LevelControls* controls = LevelControls::Current()) controls->Resume();
    bool ok = false;
    {
        const Engine::Resimulation replay(m_engine);
        ok = m_engine.ReloadScene();
        InputRecord::Reader kept(m_frames);
        RecordedFrame next;
        for (size_t i = 0; ok && i < frame && kept.Next(next); ++i) {
            m_input.ReplayNextFrame(next.input);
            m_engine.RunFrame(next.seconds);
        }
    }
    clock.SetFrameCount(liveFrame);
    m_frames.Truncate(frame);
    if (m_holding) {
        // The level stands still while the button stays down.
        m_scaleHeld = clock.TimeScale();
        clock.SetTimeScale(0);
        m_input.ReplayNextFrame(m_frames.Last().input, &RewindButton);
    }
    Trace::Event("rewind", [&](TraceRecord& r) { r.Set("to", static_cast<int>(frame)); });
    return ok;
}

uint64_t LevelRewind::StateHash(const Engine& engine) {
    StateDigest d;
    d.Add(LevelHash(engine));
    engine.GetClock().Hash(d);
    return d.Value();
}

uint64_t LevelRewind::LevelHash(const Engine& engine) {
    StateDigest d;
    for (const auto& owned : engine.GetScene().Objects()) {
        const GameObject& o = *owned;
        if (o.IsDestroyPending() || RootOf(o).Persistent()) continue;
        d.Add(o.Name());
        d.Add(o.ActiveInHierarchy());
        d.Add(o.Layer());
        const Transform& t = o.transform();
        d.Add(t.Position());
        d.Add(t.LocalScale());
        d.Add(t.Rotation());
        for (const auto& c : o.Components()) {
            d.Add(c->Type().Name());
            if (const auto* b = dynamic_cast<const Behaviour*>(c.get())) d.Add(b->Enabled());
            if (const auto* rb = dynamic_cast<const Rigidbody2D*>(c.get())) {
                d.Add(rb->Velocity());
                d.Add(rb->AngularVelocity());
            }
            c->Type().Fields().HashAll(*c, d);
        }
    }
    const RandomSource::State random = engine.GetRandom().Save();
    d.Add(random.state);
    d.Add(random.inc);
    return d.Value();
}

} // namespace sl
