#pragma once
// Timed sequences: C++20 coroutines that run a step, wait and resume. A function returning
// `Sequence` is one; start it on a component with `StartSequence`. Inside, wait with
//   co_await WaitForSeconds{t};      // scaled game time
//   co_await WaitForEndOfFrame{};
//   co_await WaitForFixedUpdate{};   // the next physics step
//   co_await WaitUntil{condition};   // tested each frame after Update
//   co_await handle;                 // another sequence's end
//   co_await OtherSequence();        // a nested sequence, ended with this one
// GCC 12 destroys a capturing lambda or aggregate temporary written inside a co_await twice:
// bind such a value to a named local first. Parameters of a sequence are taken by value.

#include "platform/scene/Object.h"

#include "platform/time/Coroutine.h"
#include <cstdint>
#include <exception>
#include <type_traits>
#include <utility>

namespace sl {

class Scheduler;

class Sequence {
public:
    struct promise_type {
        uint32_t slot = 0;              // the scheduler's record of this coroutine
        Scheduler* scheduler = nullptr; // the scheduler running it, once started
        Sequence get_return_object() {
            return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : m_handle(h) {}
    Sequence(Sequence&& other) noexcept : m_handle(std::exchange(other.m_handle, {})) {}
    Sequence& operator=(Sequence&& other) noexcept {
        if (this != &other) {
            Reset();
            m_handle = std::exchange(other.m_handle, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() { Reset(); }

    bool Valid() const { return static_cast<bool>(m_handle); }
    /// Hands the coroutine over (to the scheduler).
    Handle Release() { return std::exchange(m_handle, {}); }

    // Awaiting a sequence runs it as a nested sequence of the awaiting one.
    bool await_ready() const noexcept { return !m_handle; }
    bool await_suspend(Handle parent);
    void await_resume() const noexcept {}

private:
    void Reset() {
        if (m_handle) m_handle.destroy();
        m_handle = {};
    }
    Handle m_handle;
};

/// Names a started sequence; reads as not running once it has ended or was stopped.
class SequenceHandle {
public:
    SequenceHandle() = default;
    SequenceHandle(uint32_t slot, uint32_t generation) : m_slot(slot), m_generation(generation) {}
    bool IsRunning() const;
    uint32_t Slot() const { return m_slot; }
    uint32_t Generation() const { return m_generation; }
    bool operator==(const SequenceHandle&) const = default;

    bool await_ready() const noexcept { return !IsRunning(); }
    bool await_suspend(Sequence::Handle waiter) const;
    void await_resume() const noexcept {}

private:
    uint32_t m_slot = 0;
    uint32_t m_generation = 0;
};

/// A non-owning, trivially destructible reference to a named condition (a local lambda of the
/// sequence), so that the GCC fault above has nothing to free twice. Temporaries are refused.
class ConditionRef {
public:
    template <class F>
    requires std::is_invocable_r_v<bool, F&> ConditionRef(F& f) // NOLINT: converting on purpose
        : m_target(&f), m_call([](void* t) -> bool { return (*static_cast<F*>(t))(); }) {}
    template <class F>
    ConditionRef(F&& f) = delete; // NOLINT
    bool operator()() const { return m_call(m_target); }

private:
    void* m_target;
    bool (*m_call)(void*);
};

struct WaitForSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};

struct WaitForEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};

struct WaitForFixedUpdate {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};

struct WaitUntil {
    ConditionRef condition;
    bool await_ready() const { return condition(); }
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};

} // namespace sl
