#pragma once
// Runs timed sequences: keeps each one with its owner and what it waits for, and resumes them
// at their points of the frame. Sequences end when they return, when they are stopped, or
// when their owner is destroyed; disabling the owner does not pause them.

#include "platform/scene/Object.h"
#include "platform/time/Sequence.h"

#include <cstdint>
#include <deque>
#include <span>
#include <vector>

namespace sl {

class Clock;
class Scene;

class Scheduler {
public:
    /// Timed waits and frame counts read `clock`.
    explicit Scheduler(const Clock& clock);
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    /// Starts `sequence` owned by the object `owner`; runs its first step before returning.
    SequenceHandle Start(ObjectId owner, Sequence sequence);
    void Stop(const SequenceHandle& handle);
    bool IsRunning(const SequenceHandle& handle) const;
    size_t RunningCount() const { return m_running; }

    // The frame loop's resume points.
    void ResumeFixedStep();
    void ResumeAfterUpdate(); // timed waits and conditions
    void ResumeEndOfFrame();

    /// The scheduler of the engine at work (see Scene::Active), or nullptr.
    static Scheduler* Current();
    /// The scheduler of the engine that runs `scene`, or nullptr.
    static Scheduler* Of(const Scene& scene);
    /// The scaled time that timed waits count on.
    double Now() const;
    /// Stops every sequence of these owners as one step: a sequence waiting on another of
    /// them (nested or by handle) is stopped too, and never resumed by that one's end.
    void StopAllOwnedBy(std::span<const ObjectId> owners);

    // Used by the awaitables.
    enum class Wait { None, Seconds, EndOfFrame, FixedStep, Condition, Sequence };
    void WaitFor(uint32_t slot, Wait kind, double until = 0,
                 const ConditionRef* condition = nullptr);
    /// Makes `waiter` wait for `target`'s end; false when the target is not running.
    bool WaitForSequence(uint32_t waiter, uint32_t target, uint32_t targetGeneration);
    /// Starts `child` as a nested sequence of `parent`; false when it ended at once.
    bool StartNested(uint32_t parent, Sequence::Handle child);

private:
    struct Entry {
        uint32_t slot, generation;
    };
    struct Task {
        Sequence::Handle handle;
        ObjectId owner;
        uint32_t generation = 1;
        bool alive = false, running = false, stopRequested = false;
        Wait wait = Wait::None;
        double until = 0;
        uint64_t fromFrame = 0;
        const ConditionRef* condition = nullptr; // lives in the waiting coroutine's frame
        uint32_t parent = 0; // the sequence that awaits this one as nested, or 0
        uint32_t child = 0;  // the nested sequence this one awaits, or 0
        std::vector<Entry> waiters;
    };

    uint32_t Allocate(ObjectId owner, Sequence::Handle handle);
    void Resume(uint32_t slot);
    void Finish(uint32_t slot); // ended or stopped: free it and wake its waiters
    void Kill(uint32_t slot);
    void Wake(uint32_t slot);
    void DrainReady();
    void ResumeList(std::vector<Entry>& list, Wait kind);
    std::vector<Entry>* ListFor(Wait kind);
    // Scratch lists for walking a wait list while resumed tasks add to it; handed back with
    // their capacity, so that steady waiting allocates nothing.
    std::vector<Entry> TakeSpare();
    void GiveSpare(std::vector<Entry>&& list);

    const Clock& m_clock;
    std::deque<Task> m_tasks; // slot 0 unused
    std::vector<uint32_t> m_free;
    std::vector<Entry> m_fixed, m_afterUpdate, m_endOfFrame, m_ready;
    std::vector<std::vector<Entry>> m_spares;
    size_t m_running = 0;
    bool m_draining = false;
};

} // namespace sl
