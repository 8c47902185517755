/*
 * Builds the list of naive players as input events worked out in advance, without running the
 * game. Each Add function describes its players as a Play, a function that fills in what is held
 * on one frame, and passes it to Record. Record calls the Play for each frame in order and keeps
 * only the changes between neighbouring frames, which Diff turns into events. Nothing depends on
 * the clock or on an unseeded random source, so the same controls and frame count give the same
 * players in the same order.
 */
#include "naive/NaivePlayer.h"

#include <cstdint>
#include <memory>
#include <random>

namespace sl::naive {
namespace {

InputEvent Button(uint64_t frame, const std::string& name, bool down) {
    return {frame, down ? InputEvent::Kind::ButtonDown : InputEvent::Kind::ButtonUp, name, 0,
            false};
}

// The events that turn `from` into `to` on `frame`.
void Diff(const Hold& from, const Hold& to, uint64_t frame, std::vector<InputEvent>& out) {
    // Releases are written before presses. The sets and maps are sorted, so the order of events
    // within a frame is fixed too.
    for (const std::string& b : from.buttons)
        if (!to.buttons.contains(b)) out.push_back(Button(frame, b, false));
    for (const std::string& b : to.buttons)
        if (!from.buttons.contains(b)) out.push_back(Button(frame, b, true));
    // An axis missing from `from` counts as 0: a first value of 0 writes nothing, while going from
    // 1 to -1 writes a single event.
    for (const auto& [axis, value] : to.axes) {
        const auto was = from.axes.find(axis);
        if (was == from.axes.end() ? value != 0 : was->second != value)
            out.push_back({frame, InputEvent::Kind::Axis, axis, value, false});
    }
    // An axis that is no longer named goes back to 0, but only if it was tilted.
    for (const auto& [axis, value] : from.axes)
        if (value != 0 && !to.axes.contains(axis))
            out.push_back({frame, InputEvent::Kind::Axis, axis, 0, false});
}

// Held on frames where (frame - phase) mod period < length.
bool OnBeat(int frame, int period, int phase, int length) {
    // The second mod is needed because % keeps the sign: frame 1 with phase 4 and period 8 gives
    // -3, which would pass as less than the length; adding 8 makes it 5. A period of 0 means never
    // held, and the test for it comes first to avoid dividing by zero.
    return period > 0 && ((frame - phase) % period + period) % period < length;
}

std::string Side(float dir) {
    return dir > 0 ? "right" : "left";
}

// The plays capture loop variables by reference. That works because Record runs a play to its end
// before it returns; a play kept for later would need copies.
void AddWalkers(const Controls& c, int frames, std::vector<NaivePlayer>& out) {
    const std::string& walk = c.walkAxis;
    for (const float dir : {1.0f, -1.0f}) {
        const std::string side = Side(dir);
        out.push_back({"walk " + side, Record([&](int, Hold& h) { h.axes[walk] = dir; }, frames)});
        out.push_back({"walk " + side + " holding Jump", Record(
                                                             [&](int, Hold& h) {
                                                                 h.axes[walk] = dir;
                                                                 h.buttons.insert("Jump");
                                                             },
                                                             frames)});
        // Nine periods, two phases and two lengths give 36 players per direction. Frames count
        // from 1, so with phase 0 the first press is one frame short: period 8 and length 3 hold
        // Jump on frames 1 and 2, then on 8 to 10.
        for (const int period : {8, 12, 17, 23, 30, 40, 55, 75, 100})
            for (const int phase : {0, period / 2})
                for (const int length : {3, period * 2 / 3}) {
                    const std::string name =
                        "walk " + side + ", Jump every " + std::to_string(period) +
                        " frames from " + std::to_string(phase) + " held " + std::to_string(length);
                    out.push_back({name, Record(
                                             [&](int f, Hold& h) {
                                                 h.axes[walk] = dir;
                                                 if (OnBeat(f, period, phase, length))
                                                     h.buttons.insert("Jump");
                                             },
                                             frames)});
                }
    }
    out.push_back(
        {"stand holding Jump", Record([](int, Hold& h) { h.buttons.insert("Jump"); }, frames)});
}

void AddZigZags(const Controls& c, int frames, std::vector<NaivePlayer>& out) {
    for (const int half : {20, 45, 90, 180, 360})
        for (const float first : {1.0f, -1.0f})
            for (const int jumpEvery : {0, 25}) {
                std::string name =
                    "zig-zag " + std::to_string(half) + " frames each way from " + Side(first);
                if (jumpEvery) name += ", Jump every " + std::to_string(jumpEvery);
                out.push_back({name, Record(
                                         [&](int f, Hold& h) {
                                             // Taking 1 off makes the first leg full length: with
                                             // `half` 20, frames 1 to 20 go one way and 21 to 40
                                             // the other.
                                             h.axes[c.walkAxis] =
                                                 (f - 1) / half % 2 == 0 ? first : -first;
                                             // When `jumpEvery` is 0, OnBeat is false on every
                                             // frame and the player only walks.
                                             if (OnBeat(f, jumpEvery, 0, 4))
                                                 h.buttons.insert("Jump");
                                         },
                                         frames)});
            }
}

// Walking while growing one way, by holding the button or by tapping it (and jumping).
void AddGrowers(const Controls& c, int frames, std::vector<NaivePlayer>& out) {
    for (const float dir : {1.0f, -1.0f})
        for (const char* grow : {"ExpandUp", "ExpandDown", "ExpandLeft", "ExpandRight"}) {
            const std::string side = Side(dir);
            out.push_back({"walk " + side + " holding " + grow, Record(
                                                                    [&](int, Hold& h) {
                                                                        h.axes[c.walkAxis] = dir;
                                                                        h.buttons.insert(grow);
                                                                    },
                                                                    frames)});
            out.push_back({"walk " + side + " tapping " + grow + " and Jump",
                           Record(
                               [&](int f, Hold& h) {
                                   h.axes[c.walkAxis] = dir;
                                   // The two beats drift against each other: Jump on frames 10 to
                                   // 13 falls between growing taps, while on 40 to 42 both are
                                   // held, so growing is tried on its own and together with a
                                   // jump.
                                   if (OnBeat(f, 20, 0, 3)) h.buttons.insert(grow);
                                   if (OnBeat(f, 30, 10, 4)) h.buttons.insert("Jump");
                               },
                               frames)});
        }
}

void AddCrouchers(const Controls& c, int frames, std::vector<NaivePlayer>& out) {
    for (const float dir : {1.0f, -1.0f}) {
        out.push_back({"walk " + Side(dir) + " holding Crouch", Record(
                                                                    [&](int, Hold& h) {
                                                                        h.axes[c.walkAxis] = dir;
                                                                        h.buttons.insert("Crouch");
                                                                    },
                                                                    frames)});
        out.push_back({"walk " + Side(dir) + " tapping Crouch and Jump",
                       Record(
                           [&](int f, Hold& h) {
                               h.axes[c.walkAxis] = dir;
                               // Jump on frames 15 to 18 comes after the first crouch has ended,
                               // while 45 to 48 falls inside the crouch of 40 to 51.
                               if (OnBeat(f, 40, 0, 12)) h.buttons.insert("Crouch");
                               if (OnBeat(f, 30, 15, 4)) h.buttons.insert("Jump");
                           },
                           frames)});
    }
}

// Presses and lets go of the play buttons at random, the others (restart, pause, ...) about
// once a level, and tilts the axes at random; a fixed seed keeps every run the same. The seed
// also sets how eager the masher is. Pressed often, the pause menu would soon have it quit.
Play Masher(const std::vector<std::string>& buttons, const std::vector<std::string>& others,
            const std::vector<std::string>& axes, uint32_t seed) {
    // The generator sits behind a shared pointer because a Play may be copied and its call cannot
    // change plain captures; copies go on drawing from one sequence.
    auto rng = std::make_shared<std::mt19937>(seed);
    // Seed 5 gives 10, seed 1 gives 25 and seed 4 gives 70, the least eager.
    const uint32_t pressOdds = 10 + seed % 5 * 15; // one in this many frames per button
    return [=](int, Hold& h) {
        std::mt19937& r = *rng;
        const auto mash = [&](const std::string& b, uint32_t odds) {
            // `held` is read before the release, so a button let go on this frame is not pressed
            // again on the same frame. Either way one number is drawn per button; changing the
            // number or order of draws changes what every seed plays.
            const bool held = h.buttons.contains(b);
            if (held && r() % 12 == 0) h.buttons.erase(b);
            if (!held && r() % odds == 0) h.buttons.insert(b);
        };
        for (const std::string& b : buttons)
            mash(b, pressOdds);
        for (const std::string& b : others)
            mash(b, 1800);
        // The cast to int comes before the subtraction, since 0 - 1 would wrap around in unsigned
        // arithmetic. The result is -1, 0 or 1.
        for (const std::string& a : axes)
            if (r() % 20 == 0) h.axes[a] = static_cast<float>(static_cast<int>(r() % 3) - 1);
    };
}

// A masher keeps what it held in the frame before: its Play fills a Hold that persists.
Play Persisting(Play play) {
    auto kept = std::make_shared<Hold>();
    return [=](int f, Hold& h) {
        play(f, *kept);
        // Copied, not moved: the next frame's draws depend on what `kept` still holds.
        h = *kept;
    };
}

void AddMashers(const Controls& c, int frames, std::vector<NaivePlayer>& out) {
    // Both players of a seed get a generator of their own, so neither moves the other's sequence
    // on.
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        out.push_back({"masher of the play buttons, seed " + std::to_string(seed),
                       Record(Persisting(Masher(c.playButtons, {}, c.axes, seed)), frames)});
        out.push_back(
            {"masher of all buttons, seed " + std::to_string(seed),
             Record(Persisting(Masher(c.playButtons, c.otherButtons, c.axes, seed)), frames)});
    }
}

} // namespace

// Jump held on frames 4 to 6 becomes a ButtonDown at 4 and a ButtonUp at 7, with nothing between.
std::vector<InputEvent> Record(const Play& play, int frames) {
    std::vector<InputEvent> events;
    Hold before;
    for (int f = 1; f <= frames; ++f) {
        // Each frame starts empty, so a play names only what is held now and leaving a button out
        // releases it.
        Hold now;
        play(f, now);
        Diff(before, now, static_cast<uint64_t>(f), events);
        before = std::move(now);
    }
    // With `frames` at 0 both sides are empty and no event is written.
    Diff(before, Hold{}, static_cast<uint64_t>(frames) + 1, events);
    return events;
}

// PlayRow and Finish refer to players by their index in this list, so adding or moving a group
// renumbers those after it.
std::vector<NaivePlayer> NaivePlayers(const Controls& controls, int frames) {
    std::vector<NaivePlayer> players;
    AddWalkers(controls, frames, players);
    AddZigZags(controls, frames, players);
    AddGrowers(controls, frames, players);
    AddCrouchers(controls, frames, players);
    AddMashers(controls, frames, players);
    return players;
}

} // namespace sl::naive
