/*
 * Builds the waits as coroutines and starts them on a component. The Sequence functions hold the
 * waiting logic, and the functions returning a handle choose one and start it, either on the
 * SystemTime object or on the caller's own component. The pause-aware forms poll
 * SystemTime::Paused() after each resume.
 */
#include "core/Wait.h"

#include "core/SystemTime.h"
#include "core/eLayers.h"
#include "platform/time/Clock.h"

namespace sl {
namespace {

bool OnGui(const Behaviour& self) {
    return self.gameObject().Layer() == eGUI;
}

SequenceHandle OnSystemTime(Sequence sequence) {
    SystemTime* st = SystemTime::Get();
    // Without a SystemTime the sequence is dropped and the caller gets a default handle.
    return st ? st->StartSequence(std::move(sequence)) : SequenceHandle();
}

} // namespace

Sequence Wait::SequenceWaitForTime(float time) {
    // A time of 0 or below finishes without waiting. Time is spent in whole frames: 0.05 at 0.02
    // per frame ends on the third.
    while (time > 0) {
        co_await sl::WaitForEndOfFrame{};
        if (!SystemTime::Paused()) time -= Time::deltaTime();
    }
}

Sequence Wait::SequenceWaitForPhysicsStep() {
    co_await sl::WaitForFixedUpdate{};
    // Waits for one step in any case, then for more until a step finds the game unpaused.
    while (SystemTime::Paused())
        co_await sl::WaitForFixedUpdate{};
}

Sequence Wait::SequenceWaitForEndOfFrame() {
    co_await sl::WaitForEndOfFrame{};
    while (SystemTime::Paused())
        co_await sl::WaitForEndOfFrame{};
}

Sequence Wait::SequenceWaitForTimeNoPause(float time) {
    co_await WaitForSeconds{time};
}

Sequence Wait::SequenceWaitForPhysicsStepNoPause() {
    co_await sl::WaitForFixedUpdate{};
}

Sequence Wait::SequenceWaitForEndOfFrameNoPause() {
    co_await sl::WaitForEndOfFrame{};
}

SequenceHandle Wait::ForTime(float time) {
    return OnSystemTime(SequenceWaitForTime(time));
}
SequenceHandle Wait::ForPhysicsStep() {
    return OnSystemTime(SequenceWaitForPhysicsStep());
}
SequenceHandle Wait::ForEndOfFrame() {
    return OnSystemTime(SequenceWaitForEndOfFrame());
}

SequenceHandle Wait::WaitForTime(Behaviour& self, float time) {
    // The layer is read once, at the start; changing it later does not affect a running wait.
    return self.StartSequence(OnGui(self) ? SequenceWaitForTimeNoPause(time)
                                          : SequenceWaitForTime(time));
}

SequenceHandle Wait::WaitForPhysicsStep(Behaviour& self) {
    return self.StartSequence(OnGui(self) ? SequenceWaitForPhysicsStepNoPause()
                                          : SequenceWaitForPhysicsStep());
}

SequenceHandle Wait::WaitForEndOfFrame(Behaviour& self) {
    return self.StartSequence(OnGui(self) ? SequenceWaitForEndOfFrameNoPause()
                                          : SequenceWaitForEndOfFrame());
}

} // namespace sl
