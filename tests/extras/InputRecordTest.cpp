// The packed record of a level's frames gives back exactly what was kept, bit for bit, from
// any frame, after being cut short and continued, and walks back by summed seconds as a plain
// list of the frames would.

#include "extras/InputRecord.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <vector>

namespace sl::test {
namespace {

// Makes repeatable play from a seed, packs it into an InputRecord and holds the record against the
// plain vector it came from. MixedPlay builds the vector, Recorded appends it frame by frame, and
// ExpectReads walks a Reader over the record, comparing through Identical. Tests that cut or
// extend the record do the same to the vector, so the two must stay in step for a comparison to
// mean anything.
bool Identical(const RecordedFrame& a, const RecordedFrame& b) {
    // Bits are compared because == would reject a NaN that was kept exactly and accept a -0 that
    // came back as 0.
    if (std::bit_cast<uint64_t>(a.seconds) != std::bit_cast<uint64_t>(b.seconds)) return false;
    if (a.input.held != b.input.held || a.input.keys != b.input.keys) return false;
    for (size_t i = 0; i < a.input.axes.size(); ++i)
        if (std::bit_cast<uint32_t>(a.input.axes[i]) != std::bit_cast<uint32_t>(b.input.axes[i]))
            return false;
    return true;
}

// Play of every kind, `seed` varying it: idle stretches at a fixed step, a steady clock's
// jittery frame times, float frame times, long pauses, buttons and keys pressed and let go,
// a stick moving every frame, and awkward values (-0, an infinity, a NaN, a huge step).
std::vector<RecordedFrame> MixedPlay(size_t frames, uint64_t seed) {
    std::vector<RecordedFrame> out;
    // One frame is carried through the whole loop, so a button, key, axis or step keeps its value
    // until a later draw changes it.
    RecordedFrame f;
    f.seconds = 1.0 / 60.0;
    uint64_t r = seed;
    auto next = [&r] {
        // The product wraps modulo 2^64, which is defined for unsigned numbers. The low bits of
        // such a generator repeat quickly, so only the top 31 are handed out.
        r = r * 6364136223846793005ULL + 1442695040888963407ULL;
        return r >> 33;
    };
    for (size_t i = 0; i < frames; ++i) {
        // The kind of play changes every 500 frames and comes round after 2500: frame 612 is in
        // phase 1, frame 2800 in phase 0 again.
        const size_t phase = (i / 500) % 5;
        // Frames 290 to 399 repeat frame 289 exactly and draw no numbers.
        const bool idle = i >= 290 && i < 400;
        if (idle) {
            out.push_back(f);
            continue;
        }
        // Phase 1 draws whole nanoseconds from 14,666,667 to 18,666,666. Phases 3 and 4 change the
        // step only now and then, and phase 0 leaves it as it was.
        if (phase == 1)
            f.seconds = static_cast<double>(16'666'667 + static_cast<int64_t>(next() % 4'000'000) -
                                            2'000'000) /
                        1e9;
        else if (phase == 2)
            f.seconds = static_cast<double>(1.0f / 60.0f + static_cast<float>(next() % 7) * 1e-4f);
        else if (phase == 3 && next() % 50 == 0)
            f.seconds = 0.25 + static_cast<double>(next() % 1000) * 1e-7;
        else if (phase == 4 && next() % 40 == 0)
            f.seconds = 1.0 / 60.0;
        if (next() % 12 == 0) f.input.held ^= 1ULL << (next() % 12);
        if (next() % 15 == 0) f.input.keys.flip(next() % f.input.keys.size());
        if (phase == 1 || phase == 3) {
            // The draw is made an int before subtracting, as an unsigned difference would wrap
            // below zero. Draws of 0 to 65534 thus give -1 to 1.
            f.input.axes[0] =
                static_cast<float>(static_cast<int>(next() % 65535) - 32767) / 32767.0f;
            f.input.axes[1] = -f.input.axes[0] * 0.5f;
        } else if (next() % 30 == 0) {
            f.input.axes[next() % f.input.axes.size()] = static_cast<float>(next() % 3) - 1;
        }
        out.push_back(f);
    }
    // The writes below reach index 704, so shorter plays return without the awkward values. They
    // go into the finished list, not into f, and so last one frame each.
    if (frames <= 704) return out;
    out[700].input.axes[2] = -0.0f;
    out[701].input.axes[2] = std::numeric_limits<float>::infinity();
    out[702].input.axes[2] = std::numeric_limits<float>::quiet_NaN();
    out[703].seconds = 3600.0;
    out[704].seconds = 0.0;
    return out;
}

InputRecord Recorded(const std::vector<RecordedFrame>& frames) {
    InputRecord record;
    for (const RecordedFrame& f : frames)
        record.Append(f);
    return record;
}

// Reads from `first` to the end and compares with `expected` from there.
void ExpectReads(const InputRecord& record, const std::vector<RecordedFrame>& expected,
                 size_t first = 0) {
    // A failed ASSERT leaves only this helper, not the calling test.
    ASSERT_EQ(record.Size(), expected.size());
    InputRecord::Reader reader(record, first);
    RecordedFrame f;
    for (size_t i = first; i < expected.size(); ++i) {
        ASSERT_TRUE(reader.Next(f)) << "frame " << i;
        ASSERT_TRUE(Identical(f, expected[i])) << "frame " << i;
    }
    // When `first` equals the size the loop is skipped, and this is the one check made of the
    // reader.
    EXPECT_FALSE(reader.Next(f));
}

constexpr size_t kLong = 20'000;

TEST(InputRecord, ReadsBackALongMixedRecordBitExactFromAnyFrame) {
    const std::vector<RecordedFrame> play = MixedPlay(kLong, 7);
    const InputRecord record = Recorded(play);
    // Frame 333 lies in the idle run; the last two starts leave one frame and none to read.
    for (size_t first : {size_t{0}, size_t{1}, size_t{255}, size_t{256}, size_t{257}, size_t{333},
                         size_t{7001}, kLong - 1, kLong}) {
        SCOPED_TRACE(first);
        ExpectReads(record, play, first);
    }
    EXPECT_TRUE(Identical(record.Last(), play.back()));
    EXPECT_LE(record.Bytes(), 16 * kLong);
}

TEST(InputRecord, AnIdleStayCostsAlmostNothing) {
    InputRecord record;
    RecordedFrame idle;
    idle.seconds = 1.0 / 60.0;
    idle.input.axes[0] = 0.25f;
    constexpr size_t kHalfHour = 30 * 60 * 60;
    for (size_t i = 0; i < kHalfHour; ++i)
        record.Append(idle);
    // The size is checked for all 108,000 frames, but only the last 300 are read back. The limit
    // below is under one byte a frame.
    ExpectReads(record, std::vector<RecordedFrame>(kHalfHour, idle), kHalfHour - 300);
    EXPECT_LT(record.Bytes(), kHalfHour);
}

TEST(InputRecord, CutShortKeepsTheFramesBeforeAndContinuesFromThem) {
    const std::vector<RecordedFrame> play = MixedPlay(3000, 11);
    const std::vector<RecordedFrame> other = MixedPlay(700, 12);
    // At the start, at and around marks, inside an idle run, inside a moving stick, the end.
    for (size_t cut : {size_t{0}, size_t{1}, size_t{255}, size_t{256}, size_t{257}, size_t{350},
                       size_t{399}, size_t{612}, size_t{2999}, size_t{3000}}) {
        SCOPED_TRACE(cut);
        InputRecord record = Recorded(play);
        record.Truncate(cut);
        std::vector<RecordedFrame> expected(play.begin(), play.begin() + static_cast<long>(cut));
        ExpectReads(record, expected);
        // With nothing kept, cut - 1 would wrap to a huge index.
        if (cut > 0) {
            EXPECT_TRUE(Identical(record.Last(), play[cut - 1]));
        }
        for (const RecordedFrame& f : other) {
            record.Append(f);
            expected.push_back(f);
        }
        ExpectReads(record, expected);
        // This time the reader starts at the seam itself instead of arriving there from the kept
        // frames.
        ExpectReads(record, expected, cut);
    }
}

TEST(InputRecord, CutShortAgainAndAgainAsRepeatedRewindsDo) {
    std::vector<RecordedFrame> expected = MixedPlay(2000, 3);
    InputRecord record = Recorded(expected);
    const std::vector<RecordedFrame> more = MixedPlay(300, 4);
    for (size_t cut : {1900u, 1840u, 1500u, 1499u, 20u}) {
        record.Truncate(cut);
        expected.resize(cut);
        for (size_t i = 0; i < 90; ++i) {
            // The start is at most 199 and i at most 89, so the index stays below the 300 frames
            // of `more`.
            record.Append(more[cut % 200 + i]);
            expected.push_back(more[cut % 200 + i]);
        }
        // Cuts into the frames just added, keeping 30 of 90. After the cut at 1900 the size goes
        // 1900, 1990, 1930, which still leaves room for the next cut at 1840.
        record.Truncate(cut + 30);
        expected.resize(cut + 30);
        ExpectReads(record, expected);
    }
}

TEST(InputRecord, StepsBackBySummedSecondsLatestFirst) {
    const std::vector<RecordedFrame> play = MixedPlay(4000, 5);
    const InputRecord record = Recorded(play);
    // The plain answer: clamp the start, then add steps latest first until the sum reaches
    // `seconds`. From 9000 it starts at 4000; for 0 seconds it stays at 100; for 1e9 it runs down
    // to 0. From 260, three steps of 1/60 come to about 0.05, so rounding decides whether a fourth
    // is taken.
    auto walk = [&play](size_t from, double seconds) {
        size_t frame = std::min(from, play.size());
        double back = 0;
        while (frame > 0 && back < seconds)
            back += play[--frame].seconds;
        return frame;
    };
    struct Case {
        size_t from;
        double seconds;
    };
    for (Case c :
         {Case{4000, 0.9999}, Case{2800, 0.9999}, Case{1700, 3.0}, Case{520, 5.0}, Case{260, 0.05},
          Case{30, 0.9999}, Case{4000, 1e9}, Case{9000, 0.5}, Case{100, 0}}) {
        SCOPED_TRACE(testing::Message() << c.from << " back " << c.seconds);
        EXPECT_EQ(record.StepBack(c.from, c.seconds), walk(c.from, c.seconds));
    }
}

} // namespace
} // namespace sl::test
