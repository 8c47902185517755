/*
 * Packs input frames into bytes and unpacks them again bit for bit. Append counts repeats of the
 * last frame and otherwise writes an entry of the differences from it; an entry's run count is
 * added when the next one opens, so the last entry stays open. Marks keep a byte offset and the
 * decoding state at fixed intervals, and Reader, Truncate and StepBack start from them. WriteEntry
 * and ReadDiff must agree on the order of the parts and on how the state moves on.
 */
#include "extras/InputRecord.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace sl {
namespace {

// The bits of `from` read as a `To` (std::bit_cast, which the browser build's library lacks).
template <class To, class From>
To BitCast(const From& from) {
    static_assert(sizeof(To) == sizeof(From));
    To to;
    std::memcpy(&to, &from, sizeof to);
    return to;
}

// What an entry's first byte says changed from the frame before.
enum : uint8_t {
    // The parts follow the flag byte in the order of these bits, and at most one of the two frame
    // time forms is set.
    kSecondsNanos = 1 << 0, // the frame time as a change of whole nanoseconds
    kSecondsBits = 1 << 1,  // the frame time as a change of its bits
    kHeld = 1 << 2,         // the held buttons' toggled bits
    kKeys = 1 << 3,         // the toggled keys' indices
    kAxes = 1 << 4,         // a mask of the changed axes, then each one's change
};

// A minute of busy play; marks for ten minutes.
constexpr size_t kBytesReserved = 16 * 1024;
static_assert(kRecordedAxes <= 8, "the changed axes are a mask of one byte");
constexpr size_t kMarksReserved = 10 * 60 * 60 / InputRecord::kMarkEvery;

// Puts small changes of either sign near zero, where a varint is short: 0, -1, 1, -2 become 0, 1,
// 2, 3, and -64 to 63 fit one byte.
uint64_t ZigZag(int64_t v) {
    return (static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63);
}
int64_t UnZigZag(uint64_t v) {
    return static_cast<int64_t>(v >> 1) ^ -static_cast<int64_t>(v & 1);
}

// Seven bits to a byte, lowest first, the top bit set while more follow: 300 becomes 0xAC 0x02.
void PutVarint(std::vector<uint8_t>& out, uint64_t v) {
    while (v >= 0x80) {
        out.push_back(static_cast<uint8_t>(v | 0x80));
        v >>= 7;
    }
    out.push_back(static_cast<uint8_t>(v));
}
uint64_t GetVarint(const std::vector<uint8_t>& in, size_t& at) {
    uint64_t v = 0;
    for (int shift = 0;; shift += 7) {
        const uint8_t b = in[at++];
        v |= static_cast<uint64_t>(b & 0x7f) << shift;
        if (!(b & 0x80)) return v;
    }
}

// Float bits as integers in the floats' order, so a small change is a small difference.
int64_t Ordered(float f) {
    // A negative float's bits rise as its value falls, so all but the sign are flipped. The same
    // flip undoes it in FromOrdered; -0 maps to -1, just under 0.
    const auto bits = BitCast<int32_t>(f);
    return bits < 0 ? bits ^ 0x7fffffff : bits;
}
float FromOrdered(int64_t v) {
    const auto bits = static_cast<int32_t>(v);
    return BitCast<float>(bits < 0 ? bits ^ 0x7fffffff : bits);
}

// The steady clock's frame time is whole nanoseconds over 1e9; when `seconds` is exactly that,
// returns the nanoseconds.
bool AsNanoseconds(double seconds, int64_t& nanos) {
    // The range also turns NaN away and keeps the nanoseconds within 1e15, which a double holds
    // exactly.
    if (!(seconds >= 0 && seconds < 1e6)) return false;
    nanos = std::llround(seconds * 1e9);
    return BitCast<uint64_t>(static_cast<double>(nanos) / 1e9) == BitCast<uint64_t>(seconds);
}

bool Same(const RecordedFrame& a, const RecordedFrame& b) {
    // Bits are compared, not values: an unchanged NaN then counts as the same, and 0 against -0 as
    // a change.
    if (BitCast<uint64_t>(a.seconds) != BitCast<uint64_t>(b.seconds)) return false;
    if (a.input.held != b.input.held || a.input.keys != b.input.keys) return false;
    for (size_t i = 0; i < a.input.axes.size(); ++i)
        if (BitCast<uint32_t>(a.input.axes[i]) != BitCast<uint32_t>(b.input.axes[i])) return false;
    return true;
}

} // namespace

InputRecord::InputRecord() {
    m_bytes.reserve(kBytesReserved);
    m_marks.reserve(kMarksReserved);
}

void InputRecord::Clear() {
    m_bytes.clear();
    m_marks.clear();
    m_state = {};
    m_size = 0;
    m_openFirst = 0;
}

size_t InputRecord::Bytes() const {
    return m_bytes.capacity() + m_marks.capacity() * sizeof(Mark);
}

void InputRecord::Append(const RecordedFrame& frame) {
    // A mark frame starts an entry even when nothing changed, so no run crosses a mark: 300 equal
    // frames make a run of 256 and an open one of 44.
    const bool markHere = m_size % kMarkEvery == 0;
    if (!markHere && Same(frame, m_state.last)) {
        ++m_size; // one more of the open entry's run
        return;
    }
    // The open entry's count goes out first, so that the mark's offset points at the new entry's
    // flag byte.
    if (m_size > 0) CloseEntry();
    if (markHere) m_marks.push_back({m_bytes.size(), m_state});
    m_openFirst = m_size;
    WriteEntry(frame);
    ++m_size;
}

void InputRecord::CloseEntry() {
    PutVarint(m_bytes, m_size - m_openFirst);
}

void InputRecord::WriteEntry(const RecordedFrame& frame) {
    const size_t header = m_bytes.size();
    m_bytes.push_back(0);
    const RecordedFrame& last = m_state.last;
    uint8_t flags = 0;
    if (BitCast<uint64_t>(frame.seconds) != BitCast<uint64_t>(last.seconds))
        flags |= WriteSeconds(frame.seconds);
    if (frame.input.held != last.input.held) {
        flags |= kHeld;
        PutVarint(m_bytes, frame.input.held ^ last.input.held);
    }
    if (frame.input.keys != last.input.keys) {
        flags |= kKeys;
        WriteToggledKeys(frame.input.keys ^ last.input.keys);
    }
    if (WriteAxes(frame.input.axes)) flags |= kAxes;
    m_bytes[header] = flags;
    m_state.last = frame;
}

uint8_t InputRecord::WriteSeconds(double seconds) {
    int64_t nanos = 0;
    if (AsNanoseconds(seconds, nanos)) {
        // The change is from the last time written in this form, even if frames in the other form
        // came between: 16666700 after 16666667 stores 33.
        PutVarint(m_bytes, ZigZag(nanos - m_state.nanoseconds));
        m_state.nanoseconds = nanos;
        return kSecondsNanos;
    }
    const uint64_t change = BitCast<uint64_t>(seconds) - BitCast<uint64_t>(m_state.last.seconds);
    PutVarint(m_bytes, ZigZag(static_cast<int64_t>(change)));
    return kSecondsBits;
}

void InputRecord::WriteToggledKeys(const Keys& toggled) {
    PutVarint(m_bytes, toggled.count());
    for (size_t k = 0; k < toggled.size(); ++k)
        if (toggled[k]) PutVarint(m_bytes, k);
}

bool InputRecord::WriteAxes(const Axes& axes) {
    const Axes& last = m_state.last.input.axes;
    uint8_t changed = 0;
    for (size_t i = 0; i < axes.size(); ++i)
        if (BitCast<uint32_t>(axes[i]) != BitCast<uint32_t>(last[i]))
            changed |= static_cast<uint8_t>(1u << i);
    if (!changed) return false;
    m_bytes.push_back(changed);
    for (size_t i = 0; i < axes.size(); ++i)
        if (changed & (1u << i)) PutVarint(m_bytes, ZigZag(Ordered(axes[i]) - Ordered(last[i])));
    return true;
}

// Undoes one WriteEntry: the state passed in must be the one from before the entry, and the offset
// ends on its run count.
void InputRecord::ReadDiff(size_t& at, State& state) const {
    const uint8_t flags = m_bytes[at++];
    RecordedFrame& last = state.last;
    if (flags & kSecondsNanos) {
        state.nanoseconds += UnZigZag(GetVarint(m_bytes, at));
        last.seconds = static_cast<double>(state.nanoseconds) / 1e9;
    }
    if (flags & kSecondsBits) {
        const auto change = static_cast<uint64_t>(UnZigZag(GetVarint(m_bytes, at)));
        last.seconds = BitCast<double>(BitCast<uint64_t>(last.seconds) + change);
    }
    if (flags & kHeld) last.input.held ^= GetVarint(m_bytes, at);
    if (flags & kKeys)
        for (uint64_t n = GetVarint(m_bytes, at); n > 0; --n)
            last.input.keys.flip(static_cast<size_t>(GetVarint(m_bytes, at)));
    if (flags & kAxes) ReadAxes(at, last.input.axes);
}

void InputRecord::ReadAxes(size_t& at, Axes& axes) const {
    const uint8_t changed = m_bytes[at++];
    for (size_t i = 0; i < axes.size(); ++i)
        if (changed & (1u << i))
            axes[i] = FromOrdered(Ordered(axes[i]) + UnZigZag(GetVarint(m_bytes, at)));
}

size_t InputRecord::ReadCount(size_t& at, size_t firstFrame) const {
    // The last entry's count is not written yet: it runs to the end.
    if (at == m_bytes.size()) return m_size - firstFrame;
    return static_cast<size_t>(GetVarint(m_bytes, at));
}

void InputRecord::Truncate(size_t frames) {
    if (frames >= m_size) return;
    if (frames == 0) {
        Clear();
        return;
    }
    // The last frame kept picks the mark: keeping 256 frames uses mark 0, and the next Append
    // makes mark 1 anew; keeping 257 uses mark 1.
    const size_t mark = (frames - 1) / kMarkEvery;
    size_t at = m_marks[mark].offset;
    State state = m_marks[mark].before;
    size_t first = mark * kMarkEvery;
    for (;;) {
        ReadDiff(at, state);
        const size_t diffEnd = at;
        const size_t count = ReadCount(at, first);
        // The cut may fall inside a run. Its old count goes with the bytes after diffEnd, and
        // CloseEntry later works out the new one from m_size.
        if (first + count >= frames) {
            // The entry of the last frame kept becomes the open one.
            m_bytes.resize(diffEnd);
            m_marks.resize(mark + 1);
            m_state = state;
            m_openFirst = first;
            m_size = frames;
            return;
        }
        first += count;
    }
}

size_t InputRecord::StepBack(size_t from, double seconds) const {
    size_t frame = std::min(from, m_size);
    double back = 0;
    while (frame > 0 && back < seconds) {
        // The seconds of the frames from the mark before, walked back latest first.
        const size_t first = (frame - 1) / kMarkEvery * kMarkEvery;
        // At most 256 frames, as many as m_seconds holds: from frame 600 the first block is 512 to
        // 599, the next 256 to 511.
        size_t n = frame - first;
        Reader reader(*this, first);
        RecordedFrame f;
        for (size_t i = 0; i < n && reader.Next(f); ++i)
            m_seconds[i] = f.seconds;
        while (n > 0 && back < seconds) {
            // The frame that takes the sum to the target is included: at 0.5 seconds a frame, 1.2
            // seconds back from frame 10 gives frame 7.
            back += m_seconds[--n];
            --frame;
        }
    }
    return frame;
}

// The record is held by reference and must outlive the reader. A start at or past the end gives a
// reader with no frames; otherwise decoding begins at the mark and discards up to 255 frames.
InputRecord::Reader::Reader(const InputRecord& record, size_t first) : m_record(record) {
    if (first >= record.m_size) {
        m_frame = record.m_size;
        return;
    }
    const size_t mark = first / kMarkEvery;
    m_offset = record.m_marks[mark].offset;
    m_state = record.m_marks[mark].before;
    m_frame = mark * kMarkEvery;
    RecordedFrame skipped;
    while (m_frame < first)
        Next(skipped);
}

bool InputRecord::Reader::Next(RecordedFrame& frame) {
    if (m_frame >= m_record.m_size) return false;
    if (m_runLeft == 0) {
        m_record.ReadDiff(m_offset, m_state);
        // The count lies after the differences, so it can be read only once they are decoded.
        m_runLeft = m_record.ReadCount(m_offset, m_frame);
    }
    frame = m_state.last;
    --m_runLeft;
    ++m_frame;
    return true;
}

} // namespace sl
