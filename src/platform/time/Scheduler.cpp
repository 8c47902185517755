/*
 * Keeps each coroutine in a numbered slot and resumes it when its wait is over. Start allocates a
 * slot and runs the first step; a co_await that has to wait goes through WaitFor, WaitForSequence
 * or StartNested, which record the wait. The frame's resume points walk the wait lists, while the
 * end of a sequence queues its parent and waiters in m_ready for DrainReady. Slots are reused, so
 * lists and handles pair a slot with a generation, and stale pairs are skipped. Stopping a running
 * coroutine only marks it until it suspends.
 */
#include "platform/time/Scheduler.h"

#include "platform/base/Log.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/time/Clock.h"

#include <algorithm>
#include <utility>

namespace sl {
Scheduler::Scheduler(const Clock& clock) : m_clock(clock) {
    // Slot 0 stays empty so that 0 can mean none in handles and in parent and child links.
    m_tasks.emplace_back();
}

Scheduler::~Scheduler() {
    for (uint32_t slot = 1; slot < m_tasks.size(); ++slot)
        if (m_tasks[slot].alive) m_tasks[slot].handle.destroy();
}

Scheduler* Scheduler::Current() {
    const Scene* scene = Scene::Active();
    return scene ? Of(*scene) : nullptr;
}

Scheduler* Scheduler::Of(const Scene& scene) {
    return scene.GetServices().Get<Scheduler>();
}

// Scaled time stands still at a time scale of 0, and timed waits with it, while conditions and
// end-of-frame waits go on.
double Scheduler::Now() const {
    return m_clock.ScaledTime();
}

void Scheduler::StopAllOwnedBy(std::span<const ObjectId> owners) {
    if (m_running == 0 || owners.empty()) return;
    // Waiters woken by these ends wait until all of them are stopped, so that a parent or a
    // waiter of the same owners, whatever its slot, is stopped before it could resume.
    const bool draining = std::exchange(m_draining, true);
    for (uint32_t slot = 1; slot < m_tasks.size(); ++slot) {
        const Task& t = m_tasks[slot];
        if (t.alive && std::find(owners.begin(), owners.end(), t.owner) != owners.end()) Kill(slot);
    }
    // Inside an outer drain the flag stays set and the call below returns at once; the outer loop
    // then takes the new entries.
    m_draining = draining;
    DrainReady();
}

uint32_t Scheduler::Allocate(ObjectId owner, Sequence::Handle handle) {
    uint32_t slot = 0;
    if (!m_free.empty()) {
        slot = m_free.back();
        m_free.pop_back();
    } else {
        slot = static_cast<uint32_t>(m_tasks.size());
        m_tasks.emplace_back();
    }
    Task& t = m_tasks[slot];
    t.handle = handle;
    t.owner = owner;
    t.alive = true;
    t.running = t.stopRequested = false;
    t.wait = Wait::None;
    t.parent = t.child = 0;
    t.waiters.clear();
    handle.promise().slot = slot;
    handle.promise().scheduler = this;
    ++m_running;
    return slot;
}

SequenceHandle Scheduler::Start(ObjectId owner, Sequence sequence) {
    Sequence::Handle h = sequence.Release();
    if (!h) return {};
    const uint32_t slot = Allocate(owner, h);
    // Built before the first step, which may end the sequence, free the slot and raise its
    // generation; the returned handle then reads as not running.
    const SequenceHandle handle(slot, m_tasks[slot].generation);
    Resume(slot);
    return handle;
}

// A handle to slot 3, generation 1 stops matching once that sequence ends, because Finish raises
// the slot's generation to 2, even if a new sequence takes the slot.
bool Scheduler::IsRunning(const SequenceHandle& handle) const {
    if (handle.Slot() == 0 || handle.Slot() >= m_tasks.size()) return false;
    const Task& t = m_tasks[handle.Slot()];
    return t.alive && t.generation == handle.Generation();
}

void Scheduler::Stop(const SequenceHandle& handle) {
    if (IsRunning(handle)) Kill(handle.Slot());
}

void Scheduler::Resume(uint32_t slot) {
    Task& t = m_tasks[slot];
    t.wait = Wait::None;
    t.running = true;
    Sequence::Handle h = t.handle; // not const: some libraries resume only non-const handles
    h.resume();
    t.running = false; // deque elements keep their place while others are added
    // A stop asked for during the step takes effect here, now that the coroutine is suspended and
    // its frame may be destroyed.
    if (t.stopRequested)
        Kill(slot);
    else if (h.done())
        Finish(slot);
}

// The slot is released before the frame is destroyed, because destructors in the frame may call
// the scheduler again and even reuse the slot. For that reason t is not touched after destroy, and
// parent and waiters are taken out first.
void Scheduler::Finish(uint32_t slot) {
    Task& t = m_tasks[slot];
    Sequence::Handle h = t.handle; // not const: some libraries resume only non-const handles
    const uint32_t parent = t.parent;
    std::vector<Entry> waiters;
    waiters.swap(t.waiters);
    t.alive = false;
    t.handle = {};
    t.wait = Wait::None;
    ++t.generation;
    m_free.push_back(slot);
    --m_running;
    h.destroy();
    if (parent && m_tasks[parent].alive && m_tasks[parent].child == slot) {
        m_tasks[parent].child = 0;
        m_ready.push_back({parent, m_tasks[parent].generation});
    }
    for (const Entry& w : waiters)
        m_ready.push_back(w);
    DrainReady();
}

void Scheduler::Kill(uint32_t slot) {
    Task& t = m_tasks[slot];
    if (!t.alive) return;
    if (const uint32_t child = std::exchange(t.child, 0)) {
        m_tasks[child].parent = 0; // its end must not resume the parent being stopped
        Kill(child);
    }
    if (t.running) {
        t.stopRequested = true; // it ends when it next suspends
        return;
    }
    Finish(slot);
}

void Scheduler::DrainReady() {
    if (m_draining) return;
    m_draining = true;
    // Resumed tasks may queue more entries, so the size is read anew and each entry is copied: a
    // push can move the vector's storage. Nested calls return at the flag above, which turns a
    // long chain of waiters into a loop instead of recursion.
    for (size_t i = 0; i < m_ready.size(); ++i) {
        const Entry e = m_ready[i];
        const Task& t = m_tasks[e.slot];
        if (t.alive && t.generation == e.generation && !t.running && t.wait == Wait::Sequence)
            Resume(e.slot);
    }
    m_ready.clear();
    m_draining = false;
}

std::vector<Scheduler::Entry>* Scheduler::ListFor(Wait kind) {
    switch (kind) {
    case Wait::Seconds:
    case Wait::Condition:
        return &m_afterUpdate;
    case Wait::EndOfFrame:
        return &m_endOfFrame;
    case Wait::FixedStep:
        return &m_fixed;
    default:
        return nullptr;
    }
}

void Scheduler::WaitFor(uint32_t slot, Wait kind, double until, const ConditionRef* condition) {
    if (slot == 0) return;
    Task& t = m_tasks[slot];
    t.wait = kind;
    t.until = until;
    // Timed and condition waits skip the frame they began in: begun in frame 10, they are first
    // tested in frame 11, even for 0 seconds.
    t.fromFrame = m_clock.FrameCount();
    t.condition = condition;
    if (auto* list = ListFor(kind)) list->push_back({slot, t.generation});
}

// False lets the waiter go on without suspending. A waiter enters no frame list; the target's
// Finish is what queues it.
bool Scheduler::WaitForSequence(uint32_t waiter, uint32_t target, uint32_t targetGeneration) {
    if (!IsRunning(SequenceHandle(target, targetGeneration)) || waiter == 0) return false;
    m_tasks[target].waiters.push_back({waiter, m_tasks[waiter].generation});
    m_tasks[waiter].wait = Wait::Sequence;
    return true;
}

bool Scheduler::StartNested(uint32_t parent, Sequence::Handle child) {
    if (parent == 0) { // not run by a scheduler: run the child to its first wait, detached
        Start(ObjectId{}, Sequence(child));
        return false;
    }
    const uint32_t slot = Allocate(m_tasks[parent].owner, child);
    m_tasks[slot].parent = parent;
    m_tasks[parent].child = slot;
    Task& c = m_tasks[slot];
    c.running = true;
    child.resume();
    c.running = false;
    if (c.stopRequested) {
        c.parent = 0;
        m_tasks[parent].child = 0;
        Kill(slot);
        return false;
    }
    if (child.done()) {
        // Ended without waiting: the parent goes on at once, with no recursion.
        c.parent = 0;
        // Unlinked before Finish, which would otherwise queue the parent while it still runs.
        // During a drain that entry could be read later and cut short a different sequence wait.
        m_tasks[parent].child = 0;
        Finish(slot);
        return false;
    }
    m_tasks[parent].wait = Wait::Sequence;
    return true;
}

std::vector<Scheduler::Entry> Scheduler::TakeSpare() {
    if (m_spares.empty()) return {};
    std::vector<Entry> list = std::move(m_spares.back());
    m_spares.pop_back();
    return list;
}

void Scheduler::GiveSpare(std::vector<Entry>&& list) {
    list.clear();
    m_spares.push_back(std::move(list));
}

// The list is swapped out first, so a task that waits again during the walk is left for a later
// pass. Entries not yet ready are put back; stale ones are dropped.
void Scheduler::ResumeList(std::vector<Entry>& list, Wait kind) {
    if (list.empty()) return;
    std::vector<Entry> now = TakeSpare();
    now.swap(list);
    const uint64_t frame = m_clock.FrameCount();
    const double time = Now();
    for (const Entry& e : now) {
        Task& t = m_tasks[e.slot];
        if (!t.alive || t.generation != e.generation || t.wait != kind) continue;
        bool ready = true;
        if (kind == Wait::Seconds)
            ready = frame > t.fromFrame && time + 1e-9 >= t.until;
        else if (kind == Wait::Condition)
            ready = frame > t.fromFrame && (*t.condition)();
        if (ready)
            Resume(e.slot);
        else
            list.push_back(e);
    }
    GiveSpare(std::move(now));
}

void Scheduler::ResumeFixedStep() {
    ResumeList(m_fixed, Wait::FixedStep);
}

void Scheduler::ResumeAfterUpdate() {
    // Timed waits and conditions share a list but keep their own kind.
    if (m_afterUpdate.empty()) return;
    std::vector<Entry> now = TakeSpare();
    now.swap(m_afterUpdate);
    std::vector<Entry> seconds = TakeSpare(), conditions = TakeSpare();
    for (const Entry& e : now)
        (m_tasks[e.slot].wait == Wait::Condition ? conditions : seconds).push_back(e);
    // Timed waits go first, so conditions see what those sequences changed in the same frame.
    ResumeList(seconds, Wait::Seconds);
    ResumeList(conditions, Wait::Condition);
    m_afterUpdate.insert(m_afterUpdate.end(), seconds.begin(), seconds.end());
    m_afterUpdate.insert(m_afterUpdate.end(), conditions.begin(), conditions.end());
    GiveSpare(std::move(conditions));
    GiveSpare(std::move(seconds));
    GiveSpare(std::move(now));
}

void Scheduler::ResumeEndOfFrame() {
    ResumeList(m_endOfFrame, Wait::EndOfFrame);
}

// A handle holds no scheduler, so it is looked up in the active scene's one; with none active it
// reads as not running.
bool SequenceHandle::IsRunning() const {
    const Scheduler* scheduler = Scheduler::Current();
    return scheduler && scheduler->IsRunning(*this);
}

// A coroutine awaits only while its own scheduler runs it.
bool SequenceHandle::await_suspend(Sequence::Handle waiter) const {
    return waiter.promise().scheduler->WaitForSequence(waiter.promise().slot, m_slot, m_generation);
}

// Release gives up the frame, so the awaited Sequence does not destroy what the scheduler now
// owns.
bool Sequence::await_suspend(Handle parent) {
    return parent.promise().scheduler->StartNested(parent.promise().slot, Release());
}

void WaitForSeconds::await_suspend(Sequence::Handle h) const {
    Scheduler& scheduler = *h.promise().scheduler;
    scheduler.WaitFor(h.promise().slot, Scheduler::Wait::Seconds, scheduler.Now() + seconds);
}

void WaitForEndOfFrame::await_suspend(Sequence::Handle h) const {
    h.promise().scheduler->WaitFor(h.promise().slot, Scheduler::Wait::EndOfFrame);
}

void WaitForFixedUpdate::await_suspend(Sequence::Handle h) const {
    h.promise().scheduler->WaitFor(h.promise().slot, Scheduler::Wait::FixedStep);
}

// The scheduler keeps a pointer to this object's condition, which must outlive the wait; a
// temporary in the co_await does, as it lives in the suspended frame.
void WaitUntil::await_suspend(Sequence::Handle h) const {
    h.promise().scheduler->WaitFor(h.promise().slot, Scheduler::Wait::Condition, 0, &condition);
}

// A component's sequences run on the scheduler of the engine that runs its scene.
SequenceHandle Component::StartSequence(Sequence sequence) {
    Scheduler* scheduler = Scheduler::Of(gameObject().GetScene());
    if (!scheduler) {
        Log::Error(gameObject().Name() + ": a sequence started outside any engine's scene; " +
                   "it does not run");
        // The sequence was not released, so its destructor frees the coroutine unrun.
        return {};
    }
    return scheduler->Start(Id(), std::move(sequence));
}

void Component::StopSequence(const SequenceHandle& handle) {
    if (Scheduler* scheduler = Scheduler::Of(gameObject().GetScene())) scheduler->Stop(handle);
}

void Component::StopAllSequences() {
    const ObjectId id = Id();
    if (Scheduler* scheduler = Scheduler::Of(gameObject().GetScene()))
        scheduler->StopAllOwnedBy({&id, 1});
}

} // namespace sl
