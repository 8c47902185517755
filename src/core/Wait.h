#pragma once
// Waits for timed sequences: a span of game time, the next physics step or the end of the
// frame, each in a form that does not count paused frames and in one that ignores the pause.

#include "platform/time/Sequence.h"

namespace sl {

class Behaviour;

class Wait {
public:
    static Sequence SequenceWaitForTime(float time);
    static Sequence SequenceWaitForPhysicsStep();
    static Sequence SequenceWaitForEndOfFrame();
    static Sequence SequenceWaitForTimeNoPause(float time);
    static Sequence SequenceWaitForPhysicsStepNoPause();
    static Sequence SequenceWaitForEndOfFrameNoPause();

    /// Pause-aware waits run on the SystemTime object (created when needed and allowed).
    static SequenceHandle ForTime(float time);
    static SequenceHandle ForPhysicsStep();
    static SequenceHandle ForEndOfFrame();

    /// Waits run on `self`; an object on the GUI layer ignores the pause.
    static SequenceHandle WaitForTime(Behaviour& self, float time);
    static SequenceHandle WaitForPhysicsStep(Behaviour& self);
    static SequenceHandle WaitForEndOfFrame(Behaviour& self);
};

} // namespace sl
