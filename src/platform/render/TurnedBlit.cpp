#include "platform/render/TurnedBlit.h"

#include "platform/render/PixelBlend.h"
#include "platform/render/SoftwareFill.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>

namespace sl {
namespace {

constexpr int kOne = 1 << 16, kHalf = kOne / 2; // SDL's fixed point: 16 bits of fraction
// Bounds within which no fixed-point coordinate SDL works out leaves an int.
constexpr int kMaxSide = 2048;
constexpr double kMaxAngle = 1e6;

// The box the turned frame covers (relative to dst's top-left corner), and the turn's sine and
// cosine, worked out as SDL works them out: the same operations on doubles in the same order.
struct Turn {
    SDL_Rect box;
    double cosine, sine;
    int quarters; // 0 to 3 when the angle is a whole number of quarter turns, else -1
};

void Rotate(double x, double y, double s, double c, double cx, double cy, double& ox, double& oy) {
    x -= cx;
    y -= cy;
    ox = c * x - s * y;
    oy = s * x + c * y;
    ox += cx;
    oy += cy;
}

Turn TurnOf(int w, int h, double angle, double cx, double cy) {
    const double radians = angle * (std::numbers::pi / 180.0);
    const double s = std::sin(radians), c = std::cos(radians);
    double x[4], y[4];
    // The corners' pixel centres, turned.
    Rotate(0.5, 0.5, s, c, cx, cy, x[0], y[0]);
    Rotate(w - 0.5, 0.5, s, c, cx, cy, x[1], y[1]);
    Rotate(0.5, h - 0.5, s, c, cx, cy, x[2], y[2]);
    Rotate(w - 0.5, h - 0.5, s, c, cx, cy, x[3], y[3]);
    const int minX =
        static_cast<int>(std::floor(std::min(std::min(x[0], x[1]), std::min(x[2], x[3]))));
    const int maxX =
        static_cast<int>(std::ceil(std::max(std::max(x[0], x[1]), std::max(x[2], x[3]))));
    const int minY =
        static_cast<int>(std::floor(std::min(std::min(y[0], y[1]), std::min(y[2], y[3]))));
    const int maxY =
        static_cast<int>(std::ceil(std::max(std::max(y[0], y[1]), std::max(y[2], y[3]))));
    Turn t{{minX, minY, maxX - minX, maxY - minY}, c, -s, -1};
    // A whole number of quarter turns keeps the frame's size (and SDL samples it exactly).
    const int quarters = static_cast<int>(angle / 90);
    if (quarters != angle / 90) return t;
    t.quarters = (quarters % 4 + 4) % 4;
    const bool odd = t.quarters % 2 != 0;
    t.box.w = odd ? h : w;
    t.box.h = odd ? w : h;
    t.cosine = odd ? 0 : (t.quarters == 0 ? 1 : -1);
    t.sine = odd ? (t.quarters == 1 ? -1 : 1) : 0;
    return t;
}

// Where the frame is sampled along a row of the box: a position in the unturned, stretched
// frame in SDL's fixed point at the row's first pixel, and its step from pixel to pixel. A
// pixel is inside the frame when both whole parts are. A mirror is folded into the position:
// the whole part of (size << 16) - 1 - p is size - 1 minus p's.
struct Position {
    int x, y;
};

class Sampling {
public:
    Sampling(const Turn& t, const TurnedCopy& c, double cx, double cy)
        : m_turn(t), m_w(c.dst.w), m_h(c.dst.h), m_flipX(c.flipX), m_flipY(c.flipY), m_cx(cx),
          m_cy(cy) {
        const int steps[4][2] = {{kOne, 0}, {0, -kOne}, {-kOne, 0}, {0, kOne}};
        if (t.quarters >= 0) {
            m_turnX = steps[t.quarters][0];
            m_turnY = steps[t.quarters][1];
        } else {
            m_turnX = static_cast<int>(t.cosine * 65536.0);
            m_turnY = static_cast<int>(t.sine * 65536.0);
        }
        step = {m_flipX ? -m_turnX : m_turnX, m_flipY ? -m_turnY : m_turnY};
    }

    Position Row(int y) const {
        const Position p = Unmirrored(y);
        return {m_flipX ? m_w * kOne - 1 - p.x : p.x, m_flipY ? m_h * kOne - 1 - p.y : p.y};
    }

    // Narrows [lo, hi) to the pixels of a row that lie inside the frame.
    void Span(Position r, int& lo, int& hi) const {
        Narrow(r.x, step.x, m_w, lo, hi);
        Narrow(r.y, step.y, m_h, lo, hi);
    }

    Position step;

private:
    Position Unmirrored(int y) const {
        const int last = m_w - 1, bottom = m_h - 1;
        switch (m_turn.quarters) {
        case 0:
            return {kHalf, y * kOne + kHalf};
        case 1:
            return {y * kOne + kHalf, bottom * kOne + kHalf};
        case 2:
            return {last * kOne + kHalf, (bottom - y) * kOne + kHalf};
        case 3:
            return {(last - y) * kOne + kHalf, kHalf};
        default:
            break;
        }
        const double sx = static_cast<double>(m_turn.box.x) + 0 + 0.5 - m_cx;
        const double sy = static_cast<double>(m_turn.box.y) + y + 0.5 - m_cy;
        const int fx = static_cast<int>(m_cx * 65536.0), fy = static_cast<int>(m_cy * 65536.0);
        return {static_cast<int>((m_turnX * sx - m_turnY * sy) + fx - kHalf),
                static_cast<int>((m_turnY * sx + m_turnX * sy) + fy - kHalf)};
    }

    // Narrows [lo, hi) to the x at which 0 <= start + x * step < size << 16. The bounds are
    // quotients of whole numbers below 2^32 by a step of at most 2^16, divided in doubles: a
    // quotient that is whole comes out exact, and any other lies at least 2^-16 from a whole
    // number, far more than the division's rounding, so its floor and ceiling are exact.
    static void Narrow(int start, int step, int size, int& lo, int& hi) {
        const int64_t last = static_cast<int64_t>(size) * kOne - 1;
        if (step == 0) {
            if (start < 0 || start > last) hi = lo;
            return;
        }
        double from = 0, to = 0; // x within [from, to]
        if (step > 0) {
            from = static_cast<double>(-start) / step;
            to = static_cast<double>(last - start) / step;
        } else {
            from = static_cast<double>(start - last) / -step;
            to = static_cast<double>(start) / -step;
        }
        lo = std::max(lo, Ceiling(from));
        hi = std::min(hi, Floor(to) + 1);
    }

    static int Floor(double v) {
        const double clamped = std::clamp(v, -1e9, 1e9);
        const auto t = static_cast<int>(clamped);
        return t > clamped ? t - 1 : t;
    }
    static int Ceiling(double v) { return -Floor(-v); }

    Turn m_turn;
    int m_w, m_h;
    bool m_flipX, m_flipY;
    double m_cx, m_cy;
    int m_turnX, m_turnY;
};

// A frame of a sheet as a stretched frame's pixels: a stretched frame maps its pixel i to the
// sheet's as SDL's nearest stretch does, (step / 2 + i * step) >> 16 with step = (sheet size <<
// 16) / drawn size.
struct Frame {
    Frame(const SDL_Surface& sheet, const TurnedCopy& c)
        : pixels(static_cast<const uint8_t*>(sheet.pixels) +
                 static_cast<ptrdiff_t>(c.src.y) * sheet.pitch +
                 static_cast<ptrdiff_t>(c.src.x) * 4),
          pitch(sheet.pitch),
          stretchX((static_cast<uint32_t>(c.src.w) << 16) / static_cast<uint32_t>(c.dst.w)),
          stretchY((static_cast<uint32_t>(c.src.h) << 16) / static_cast<uint32_t>(c.dst.h)) {}

    const uint8_t* pixels;
    ptrdiff_t pitch;
    uint32_t stretchX, stretchY;
};

// The frame's pixels along a span of the box, handed out in turn from a fixed-point position.
template <bool kStretched>
class SpanOfFrame {
public:
    SpanOfFrame(const Frame& f, Position at, Position step)
        : m_pixels(f.pixels), m_pitch(f.pitch), m_x(at.x), m_y(at.y), m_dx(step.x), m_dy(step.y),
          m_stretchX(f.stretchX), m_stretchY(f.stretchY) {}

    uint32_t One() {
        auto u = static_cast<uint32_t>(m_x >> 16), v = static_cast<uint32_t>(m_y >> 16);
        if constexpr (kStretched) {
            u = (m_stretchX / 2 + u * m_stretchX) >> 16;
            v = (m_stretchY / 2 + v * m_stretchY) >> 16;
        }
        m_x += m_dx;
        m_y += m_dy;
        uint32_t p;
        std::memcpy(&p, m_pixels + static_cast<ptrdiff_t>(v) * m_pitch + u * 4, 4);
        return p;
    }

    blend::Bytes16 Four() {
        const uint32_t a = One(), b = One(), c = One(), d = One();
        return reinterpret_cast<blend::Bytes16>(blend::Pixels4{a, b, c, d});
    }

private:
    const uint8_t* m_pixels;
    ptrdiff_t m_pitch;
    int m_x, m_y, m_dx, m_dy;
    uint32_t m_stretchX, m_stretchY;
};

// An unstretched frame's pixels: four positions stepped at once and their pixels' indices
// worked out side by side (with SSE2, one multiply-add of 16-bit lanes: the row in the low
// half of each position's lane, the column in the high half, times the pitch and 1).
template <>
class SpanOfFrame<false> {
public:
    SpanOfFrame(const Frame& f, Position at, Position step)
        : m_pixels(f.pixels),
          m_pitch(static_cast<int>(f.pitch / 4)), m_x{at.x, at.x + step.x, at.x + 2 * step.x,
                                                      at.x + 3 * step.x},
          m_y{at.y, at.y + step.y, at.y + 2 * step.y, at.y + 3 * step.y}, m_dx(step.x),
          m_dy(step.y) {}

    uint32_t One() {
        const uint32_t p = Pixel((m_y[0] >> 16) * m_pitch + (m_x[0] >> 16));
        m_x += m_dx;
        m_y += m_dy;
        return p;
    }

    blend::Bytes16 Four() {
        const Ints4 index = Indices();
        m_x += 4 * m_dx;
        m_y += 4 * m_dy;
        return reinterpret_cast<blend::Bytes16>(
            blend::Pixels4{Pixel(index[0]), Pixel(index[1]), Pixel(index[2]), Pixel(index[3])});
    }

private:
    using Ints4 = int32_t __attribute__((vector_size(16)));

    Ints4 Indices() const {
#if defined(__SSE2__)
        const Ints4 columnAndRow =
            (m_x & ~0xFFFF) | reinterpret_cast<Ints4>(reinterpret_cast<blend::Pixels4>(m_y) >> 16);
        const __m128i pitchAndOne = _mm_set1_epi32((1 << 16) | m_pitch);
        return reinterpret_cast<Ints4>(
            _mm_madd_epi16(reinterpret_cast<__m128i>(columnAndRow), pitchAndOne));
#else
        return (m_y >> 16) * m_pitch + (m_x >> 16);
#endif
    }

    uint32_t Pixel(int index) const {
        uint32_t p;
        std::memcpy(&p, m_pixels + static_cast<ptrdiff_t>(index) * 4, 4);
        return p;
    }

    const uint8_t* m_pixels;
    int m_pitch; // in pixels
    Ints4 m_x, m_y;
    int m_dx, m_dy;
};

// One span blended: a function of its own, so that its few values stay in registers.
template <bool kStretched, class Blend>
[[gnu::noinline]] void BlendSpanOf(const Frame& frame, Position at, Position step,
                                   const Blend& blend, uint32_t* dst, int pixels) {
    SpanOfFrame<kStretched> span(frame, at, step);
    blend::BlendSpan(blend, span, dst, pixels);
}

template <bool kStretched, class Blend>
void Draw(const SDL_Surface& sheet, const TurnedCopy& copy, const Turn& turn,
          const Sampling& sampling, const Blend& blend, SDL_Surface& to) {
    const SDL_Point at{copy.dst.x + turn.box.x, copy.dst.y + turn.box.y};
    const SDL_Rect& clip = to.clip_rect;
    const int top = std::max(0, clip.y - at.y);
    const int bottom = std::min(turn.box.h, clip.y + clip.h - at.y);
    const int left = std::max(0, clip.x - at.x);
    const int right = std::min(turn.box.w, clip.x + clip.w - at.x);
    const Position step = sampling.step;
    const Frame frame(sheet, copy);
    for (int y = top; y < bottom; ++y) {
        const Position r = sampling.Row(y);
        int lo = left, hi = right;
        sampling.Span(r, lo, hi);
        if (lo >= hi) continue;
        uint32_t* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(to.pixels) +
                                                    static_cast<ptrdiff_t>(at.y + y) * to.pitch);
        BlendSpanOf<kStretched>(frame, {r.x + lo * step.x, r.y + lo * step.y}, step, blend,
                                row + at.x + lo, hi - lo);
    }
}

template <class Blend>
void DrawBlended(const SDL_Surface& sheet, const TurnedCopy& copy, const Turn& turn,
                 const Sampling& sampling, const Blend& blend, SDL_Surface& to) {
    if (copy.dst.w != copy.src.w || copy.dst.h != copy.src.h)
        Draw<true>(sheet, copy, turn, sampling, blend, to);
    else
        Draw<false>(sheet, copy, turn, sampling, blend, to);
}

bool Fits(const SDL_Surface& sheet, const TurnedCopy& c) {
    auto within = [](int v) { return v >= -kMaxSide && v <= kMaxSide; };
    return c.dst.w > 0 && c.dst.h > 0 && c.src.w > 0 && c.src.h > 0 && c.dst.w <= kMaxSide &&
           c.dst.h <= kMaxSide && within(c.pivot.x) && within(c.pivot.y) &&
           std::fabs(c.angle) < kMaxAngle && sheet.pitch / 4 < (1 << 15);
}

} // namespace

bool TurnedBlit(const SDL_Surface& from, const TurnedCopy& copy, SDL_Surface& to) {
#if !defined(__MMX__)
    // SDL blends an unmodulated copy through its MMX blit only where there is MMX.
    if (!IsModulated(copy.tint)) return false;
#endif
    if (!Fits(from, copy)) return false;
    const double cx = static_cast<float>(copy.pivot.x), cy = static_cast<float>(copy.pivot.y);
    const Turn turn = TurnOf(copy.dst.w, copy.dst.h, copy.angle, cx, cy);
    const Sampling sampling(turn, copy, cx, cy);
    if (SDL_MUSTLOCK(&to)) SDL_LockSurface(&to);
    if (IsModulated(copy.tint))
        DrawBlended(from, copy, turn, sampling, blend::Modulated(copy.tint), to);
    else if (copy.opaque)
        DrawBlended(from, copy, turn, sampling, blend::Opaque(), to);
    else
        DrawBlended(from, copy, turn, sampling, blend::ByAlpha(), to);
    if (SDL_MUSTLOCK(&to)) SDL_UnlockSurface(&to);
    return true;
}

} // namespace sl
