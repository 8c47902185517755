#pragma once
// Private to the drawing layer: SDL's software blends of one ARGB8888 pixel over another,
// worked on four pixels at a time. Each half of four pixels is widened to one 16-bit lane a
// byte, so the channels of two pixels are blended side by side (GCC's and Clang's vector
// types: SSE2 here, SIMD128 on the web). A blend is a value with `Four` (sixteen bytes) and
// `One` (a pixel); `BlendSpan` walks a row of destination pixels with a source that hands out
// its pixels in turn.

#include <SDL.h>

#include <bit>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace sl::blend {

static_assert(std::endian::native == std::endian::little, "pixels are read as bytes");
using Bytes16 = uint8_t __attribute__((vector_size(16)));
using Lanes8 = uint16_t __attribute__((vector_size(16)));
using Pixels4 = uint32_t __attribute__((vector_size(16)));

// x / 255 truncated, exact for every x up to 255 * 255.
constexpr uint16_t Div255(uint32_t x) {
    x += 1;
    return static_cast<uint16_t>((x + (x >> 8)) >> 8);
}

// The first (or last) two pixels' bytes, each in a lane of its own, and back: SSE2's unpack and
// pack where there is SSE2 (a compiler's own byte shuffles are slower there), else shuffles.
#if defined(__SSE2__)
inline Lanes8 Low(Bytes16 b) {
    return reinterpret_cast<Lanes8>(_mm_unpacklo_epi8(reinterpret_cast<__m128i>(b), __m128i{}));
}
inline Lanes8 High(Bytes16 b) {
    return reinterpret_cast<Lanes8>(_mm_unpackhi_epi8(reinterpret_cast<__m128i>(b), __m128i{}));
}
inline Bytes16 Narrow(Lanes8 low, Lanes8 high) {
    return reinterpret_cast<Bytes16>(
        _mm_packus_epi16(reinterpret_cast<__m128i>(low), reinterpret_cast<__m128i>(high)));
}
#else
inline Lanes8 Low(Bytes16 b) {
    const Bytes16 zero{};
    return reinterpret_cast<Lanes8>(
        __builtin_shufflevector(b, zero, 0, 16, 1, 16, 2, 16, 3, 16, 4, 16, 5, 16, 6, 16, 7, 16));
}
inline Lanes8 High(Bytes16 b) {
    const Bytes16 zero{};
    return reinterpret_cast<Lanes8>(__builtin_shufflevector(b, zero, 8, 16, 9, 16, 10, 16, 11, 16,
                                                            12, 16, 13, 16, 14, 16, 15, 16));
}
inline Bytes16 Narrow(Lanes8 low, Lanes8 high) {
    return __builtin_shufflevector(reinterpret_cast<Bytes16>(low), reinterpret_cast<Bytes16>(high),
                                   0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30);
}
#endif

// Each lane over 255, truncated: SSE2's high half of the product with 0x8081, shifted by 7
// (exact for every 16-bit value), else the shifted sum.
#if defined(__SSE2__)
inline Lanes8 Div255(Lanes8 x) {
    const __m128i magic = _mm_set1_epi16(static_cast<short>(0x8081));
    return reinterpret_cast<Lanes8>(
        _mm_srli_epi16(_mm_mulhi_epu16(reinterpret_cast<__m128i>(x), magic), 7));
}
#else
inline Lanes8 Div255(Lanes8 x) {
    x += 1;
    return (x + (x >> 8)) >> 8;
}
#endif

// Each pixel's alpha in all four of its lanes.
inline Lanes8 AlphaOf(Lanes8 p) {
    return __builtin_shufflevector(p, p, 3, 3, 3, 3, 7, 7, 7, 7);
}

// Whether each of four pixels has the alpha `alpha`.
inline bool AllAlpha(Bytes16 s, uint32_t alpha) {
    const auto same = (reinterpret_cast<Pixels4>(s) >> 24) == Pixels4{alpha, alpha, alpha, alpha};
#if defined(__SSE2__)
    return _mm_movemask_epi8(reinterpret_cast<__m128i>(same)) == 0xFFFF;
#else
    return (same[0] & same[1] & same[2] & same[3]) != 0;
#endif
}

// In memory a pixel is blue, green, red, alpha: 255 in each alpha lane.
inline constexpr Lanes8 kAlphaLanes = {0, 0, 0, 255, 0, 0, 0, 255};

/// A copy modulated by a tint other than opaque white, as SDL blends it: each source channel
/// times the tint's over 255, the colour then times the source's alpha over 255, and each
/// destination channel (alpha too) becoming `source + channel * (255 - alpha) / 255`, every
/// product truncated. A fully transparent source pixel leaves the destination as it was (each
/// channel times 255 over 255).
class Modulated {
public:
    explicit Modulated(SDL_Color tint)
        : m_tint(tint), m_mod{tint.b, tint.g, tint.r, tint.a, tint.b, tint.g, tint.r, tint.a} {}

    Bytes16 Four(Bytes16 s, Bytes16 d) const {
        return Narrow(Pair(Low(s), Low(d)), Pair(High(s), High(d)));
    }

    uint32_t One(uint32_t s, uint32_t d) const {
        const uint32_t a = Div255((s >> 24) * m_tint.a), keep = 255 - a;
        auto channel = [&](int shift, uint32_t mod) {
            const uint32_t c = Div255(Div255(((s >> shift) & 0xFFu) * mod) * a);
            return (c + Div255(((d >> shift) & 0xFFu) * keep)) << shift;
        };
        return ((a + Div255((d >> 24) * keep)) << 24) | channel(16, m_tint.r) |
               channel(8, m_tint.g) | channel(0, m_tint.b);
    }

private:
    // The alpha lanes keep the modulated alpha (times 255 over 255) instead of its square.
    Lanes8 Pair(Lanes8 s, Lanes8 d) const {
        const Lanes8 m = Div255(s * m_mod);
        const Lanes8 a = AlphaOf(m);
        return Div255(m * (a | kAlphaLanes)) + Div255(d * (255 - a));
    }

    SDL_Color m_tint;
    Lanes8 m_mod;
};

/// A copy of fully opaque pixels modulated by a tint: SDL's modulated blend with the source's
/// alpha at 255, where every modulated alpha is the tint's `a` and each destination channel,
/// alpha too, becomes `modulated * a / 255 + channel * (255 - a) / 255` (a white tint
/// modulating nothing: each channel times 255 over 255).
class ModulatedOpaque {
public:
    explicit ModulatedOpaque(SDL_Color tint)
        : m_general(tint), m_white(tint.r == 255 && tint.g == 255 && tint.b == 255),
          m_mod(ColourOf(tint)), m_alpha(Lanes8{} + uint16_t{tint.a}),
          m_keep(Lanes8{} + static_cast<uint16_t>(255 - tint.a)) {}

    Bytes16 Four(Bytes16 s, Bytes16 d) const {
        return Narrow(Pair(Low(s), Low(d)), Pair(High(s), High(d)));
    }
    uint32_t One(uint32_t s, uint32_t d) const { return m_general.One(s, d); }

private:
    Lanes8 Pair(Lanes8 s, Lanes8 d) const {
        const Lanes8 m = m_white ? s : Div255(s * m_mod);
        return Div255(m * m_alpha) + Div255(d * m_keep);
    }

    static Lanes8 ColourOf(SDL_Color t) { return Lanes8{t.b, t.g, t.r, 255, t.b, t.g, t.r, 255}; }

    Modulated m_general;
    bool m_white;
    Lanes8 m_mod, m_alpha, m_keep;
};

/// An unmodulated copy blended by each source pixel's alpha `a`, as SDL's software renderer
/// blends it on x86-64 (its MMX blit): a transparent pixel leaves the destination, an opaque one
/// replaces it, any other makes each colour channel `(source * a >> 8) + (channel * (255 - a)
/// >> 8)` and the alpha `(a * 255 >> 8) + (alpha * (255 - a) >> 8)`.
class ByAlpha {
public:
    Bytes16 Four(Bytes16 s, Bytes16 d) const {
        if (AllAlpha(s, 255)) return s;
        if (AllAlpha(s, 0)) return d;
        return Narrow(Pair(Low(s), Low(d)), Pair(High(s), High(d)));
    }

    uint32_t One(uint32_t s, uint32_t d) const {
        const uint32_t a = s >> 24;
        if (a == 0) return d;
        if (a == 255) return s;
        auto channel = [&](int shift, uint32_t by) {
            return (((((s >> shift) & 0xFFu) * by) >> 8) +
                    ((((d >> shift) & 0xFFu) * (255 - a)) >> 8))
                   << shift;
        };
        return channel(24, 255) | channel(16, a) | channel(8, a) | channel(0, a);
    }

private:
    static Lanes8 Pair(Lanes8 s, Lanes8 d) {
        const Lanes8 a = AlphaOf(s);
        const Lanes8 blended = ((s * (a | kAlphaLanes)) >> 8) + ((d * (255 - a)) >> 8);
        const auto clear = reinterpret_cast<Lanes8>(a == 0);
        const auto full = reinterpret_cast<Lanes8>(a == 255);
        return (blended & ~(clear | full)) | (d & clear) | (s & full);
    }
};

/// A copy of fully opaque pixels without modulation: SDL's blend by alpha replaces every one.
struct Opaque {
    static Bytes16 Four(Bytes16 s, Bytes16) { return s; }
    static uint32_t One(uint32_t s, uint32_t) { return s; }
};

/// Blends `pixels` pixels of `source` (`Four()` hands out the next four as sixteen bytes,
/// `One()` the next one) over the row `dst`.
template <class Blend, class Source>
inline void BlendSpan(const Blend& blend, Source& source, uint32_t* dst, int pixels) {
    int i = 0;
    for (; i + 4 <= pixels; i += 4) {
        Bytes16 d;
        std::memcpy(&d, dst + i, 16);
        const Bytes16 out = blend.Four(source.Four(), d);
        std::memcpy(dst + i, &out, 16);
    }
    for (; i < pixels; ++i)
        dst[i] = blend.One(source.One(), dst[i]);
}

} // namespace sl::blend
