#include "platform/render/TurnedBlit.h"

#include "platform/render/AxisRun.h"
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

// SDL works a row's position out in doubles from the pivot (a whole number of pixels) and the
// turn's fixed-point cosine and sine: whole numbers and halves, which the doubles hold exactly,
// truncated. Each is kept here as twice its value, a line in the row: the same numbers in whole
// ones, a row costing a multiply-add.
class Sampling {
public:
    Sampling(const Turn& t, const TurnedCopy& c)
        : m_foldX(c.flipX ? c.dst.w * kOne - 1 : -1), m_foldY(c.flipY ? c.dst.h * kOne - 1 : -1) {
        const int steps[4][2] = {{kOne, 0}, {0, -kOne}, {-kOne, 0}, {0, kOne}};
        int turnX = 0, turnY = 0;
        if (t.quarters >= 0) {
            turnX = steps[t.quarters][0];
            turnY = steps[t.quarters][1];
            Quarter(t.quarters, c.dst.w - 1, c.dst.h - 1);
        } else {
            turnX = static_cast<int>(t.cosine * 65536.0);
            turnY = static_cast<int>(t.sine * 65536.0);
            General(t.box, c.pivot, turnX, turnY);
        }
        step = {c.flipX ? -turnX : turnX, c.flipY ? -turnY : turnY};
    }

    Position Row(int y) const {
        const auto x = static_cast<int>((m_x.at + m_x.perRow * y) / 2);
        const auto v = static_cast<int>((m_y.at + m_y.perRow * y) / 2);
        return {m_foldX < 0 ? x : m_foldX - x, m_foldY < 0 ? v : m_foldY - v};
    }

    Position step;

private:
    // Twice a position at the box's first row, and its change from row to row.
    struct Line {
        int64_t at, perRow;
    };

    // A whole number of quarter turns samples pixel centres along a column or a row.
    void Quarter(int quarters, int64_t last, int64_t bottom) {
        const int64_t half = 2 * kHalf, one = 2 * kOne;
        switch (quarters) {
        case 0:
            m_x = {half, 0}, m_y = {half, one};
            break;
        case 1:
            m_x = {half, one}, m_y = {bottom * one + half, 0};
            break;
        case 2:
            m_x = {last * one + half, 0}, m_y = {bottom * one + half, -one};
            break;
        default:
            m_x = {last * one + half, -one}, m_y = {half, 0};
            break;
        }
    }

    // SDL's (turnX * sx - turnY * sy) + fx - half and (turnY * sx + turnX * sy) + fy - half,
    // with sx and sy a pixel's centre from the pivot and fx, fy the pivot in fixed point.
    void General(const SDL_Rect& box, SDL_Point pivot, int64_t turnX, int64_t turnY) {
        const int64_t sx = 2 * (box.x - int64_t{pivot.x}) + 1;
        const int64_t sy = 2 * (box.y - int64_t{pivot.y}) + 1;
        const int64_t fx = 2 * (pivot.x * int64_t{kOne} - kHalf);
        const int64_t fy = 2 * (pivot.y * int64_t{kOne} - kHalf);
        m_x = {turnX * sx - turnY * sy + fx, -2 * turnY};
        m_y = {turnY * sx + turnX * sy + fy, 2 * turnX};
    }

    int m_foldX, m_foldY; // (size << 16) - 1 along a mirrored axis, else -1
    Line m_x{}, m_y{};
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

// The positions along one axis of the stretched frame whose sheet pixels lie in [from, to) of
// a frame `size` pixels long drawn `drawn` pixels long: [low, high] in fixed point. The nearest
// stretch maps a drawn pixel i to (s / 2 + i * s) >> 16 with s = (size << 16) / drawn, which
// grows with i, so those pixels are one run of i.
struct Range {
    int64_t low, high;
    bool Empty() const { return low > high; }
};

int64_t CeilingOf(int64_t n, int64_t d) {
    const int64_t q = n / d;
    return q + (q * d < n);
}

Range RangeOf(int from, int to, int size, int drawn) {
    if (size == drawn) return {int64_t{from} * kOne, int64_t{to} * kOne - 1};
    const int64_t s = (int64_t{size} << 16) / drawn;
    auto first = [&](int v) { // the first pixel mapped to v or beyond
        return std::clamp<int64_t>(CeilingOf((int64_t{v} << 16) - s / 2, s), 0, drawn);
    };
    return {first(from) * kOne, first(to) * kOne - 1};
}

// The part of the frame that can change a pixel: its pixels outside `copy.visible` are fully
// transparent, which every blend here leaves the canvas as it was.
struct Visible {
    Range x, y;
};

Visible VisibleOf(const TurnedCopy& c) {
    const SDL_Rect whole{0, 0, c.src.w, c.src.h};
    SDL_Rect v = whole;
    if (c.visible && !SDL_IntersectRect(&*c.visible, &whole, &v)) return {{0, -1}, {0, -1}};
    return {RangeOf(v.x, v.x + v.w, c.src.w, c.dst.w), RangeOf(v.y, v.y + v.h, c.src.h, c.dst.h)};
}

template <bool kStretched, class Blend>
void Draw(const SDL_Surface& sheet, const TurnedCopy& copy, const Turn& turn,
          const Sampling& sampling, const Blend& blend, SDL_Surface& to) {
    const Visible visible = VisibleOf(copy);
    if (visible.x.Empty() || visible.y.Empty()) return;
    const SDL_Point at{copy.dst.x + turn.box.x, copy.dst.y + turn.box.y};
    const SDL_Rect& clip = to.clip_rect;
    const int top = std::max(0, clip.y - at.y);
    const int bottom = std::min(turn.box.h, clip.y + clip.h - at.y);
    const int left = std::max(0, clip.x - at.x);
    const int right = std::min(turn.box.w, clip.x + clip.w - at.x);
    if (top >= bottom || left >= right) return;
    const Position step = sampling.step;
    const Frame frame(sheet, copy);
    const Position first = sampling.Row(top);
    AxisRun across(step.x, visible.x.low, visible.x.high, first.x);
    AxisRun down(step.y, visible.y.low, visible.y.high, first.y);
    for (int y = top; y < bottom; ++y) {
        const Position r = sampling.Row(y);
        across.Next(r.x);
        down.Next(r.y);
        const auto lo = static_cast<int>(std::max<int64_t>({left, across.Lo(), down.Lo()}));
        const auto hi = static_cast<int>(std::min<int64_t>({right, across.Hi(), down.Hi()}));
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
           std::fabs(c.angle) < kMaxAngle && sheet.pitch / 4 < (1 << 15) && c.src.x >= 0 &&
           c.src.y >= 0 && c.src.x + c.src.w <= sheet.w && c.src.y + c.src.h <= sheet.h;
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
    const Sampling sampling(turn, copy);
    if (SDL_MUSTLOCK(&to)) SDL_LockSurface(&to);
    if (IsModulated(copy.tint) && copy.opaque)
        DrawBlended(from, copy, turn, sampling, blend::ModulatedOpaque(copy.tint), to);
    else if (IsModulated(copy.tint))
        DrawBlended(from, copy, turn, sampling, blend::Modulated(copy.tint), to);
    else if (copy.opaque)
        DrawBlended(from, copy, turn, sampling, blend::Opaque(), to);
    else
        DrawBlended(from, copy, turn, sampling, blend::ByAlpha(), to);
    if (SDL_MUSTLOCK(&to)) SDL_UnlockSurface(&to);
    return true;
}

} // namespace sl
