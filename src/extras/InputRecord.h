#pragma once
// The frames kept since a level loaded (each frame's real seconds and what the controls said),
// packed: a frame equal to the one before costs nothing but its run's count, and a changed one
// only what changed (a frame time from the steady clock as whole nanoseconds, other values as
// small deltas or toggled bits). Every kMarkEvery frames the packing starts an entry of its own
// and keeps a mark there, so reading from any frame, cutting the record short and walking back
// from its end stay local.

#include "platform/input/InputLayer.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace sl {

struct RecordedFrame {
    double seconds = 0;
    InputFrame input;
};

class InputRecord {
public:
    static constexpr size_t kMarkEvery = 256;

    InputRecord();

    size_t Size() const { return m_size; }
    bool Empty() const { return m_size == 0; }
    /// The last frame kept (a default frame when there is none).
    const RecordedFrame& Last() const { return m_state.last; }
    void Append(const RecordedFrame& frame);
    /// Keeps the first `frames` frames.
    void Truncate(size_t frames);
    void Clear();
    /// The heap memory the record holds.
    size_t Bytes() const;

    /// Walks back from frame `from` (exclusive) summing the frames' seconds, latest first, until
    /// the sum reaches `seconds` or the start; returns the frame reached.
    size_t StepBack(size_t from, double seconds) const;

    /// The decoding state between entries: the frame before and the last frame time that was
    /// whole nanoseconds.
    struct State {
        RecordedFrame last;
        int64_t nanoseconds = 0;
    };

    /// Reads the frames in order from `first`.
    class Reader {
    public:
        Reader(const InputRecord& record, size_t first = 0);
        /// The next frame, or false after the last.
        bool Next(RecordedFrame& frame);

    private:
        const InputRecord& m_record;
        size_t m_offset = 0, m_frame = 0, m_runLeft = 0;
        State m_state;
    };

private:
    struct Mark {
        size_t offset; // where the entry of frame `frame` starts
        State before;
    };
    using Axes = decltype(InputFrame::axes);
    using Keys = decltype(InputFrame::keys);

    // An entry is the changes from the frame before, then how many frames it stands for.
    void ReadDiff(size_t& at, State& state) const;
    void ReadAxes(size_t& at, Axes& axes) const;
    size_t ReadCount(size_t& at, size_t firstFrame) const;
    void CloseEntry();
    void WriteEntry(const RecordedFrame& frame);
    // The changes of one kind from the frame before. The frame time is written in one of two
    // forms, and the flag of the form is returned; the axes write nothing and return false
    // when none changed.
    uint8_t WriteSeconds(double seconds);
    void WriteToggledKeys(const Keys& toggled);
    bool WriteAxes(const Axes& axes);

    std::vector<uint8_t> m_bytes;
    std::vector<Mark> m_marks; // mark i is at frame i * kMarkEvery
    State m_state;
    size_t m_size = 0;
    size_t m_openFirst = 0; // first frame of the entry whose count is not written yet
    mutable std::array<double, kMarkEvery> m_seconds{};
};

} // namespace sl
