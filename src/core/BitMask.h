#pragma once
// A 32-bit set of flags (bit i is flag i; indices count modulo 32), and the marker that tags
// an int field as such a set for tools that draw fields.

#include <cstdint>
#include <span>
#include <type_traits>
#include <typeindex>
#include <typeinfo>

namespace sl {

class BitMask {
public:
    /// The flags of `mask` as they are.
    constexpr explicit BitMask(int mask) : m_value(mask) {}
    /// No flags, then each listed bit set in order: BitMask(0, 3) has the value 9. One
    /// argument alone is a mask, not a bit; use BitMask(std::span) for a single bit.
    template <class... Ints>
        requires(sizeof...(Ints) != 1 && (std::is_same_v<Ints, int> && ...))
    constexpr explicit BitMask(Ints... bitsSet) {
        (SetAt(bitsSet), ...);
    }
    constexpr explicit BitMask(std::span<const int> bitsSet) {
        for (const int b : bitsSet)
            SetAt(b);
    }

    constexpr int Value() const { return m_value; }
    constexpr void SetValue(int value) { m_value = value; }
    constexpr void SetAt(int index) { m_value |= Bit(index); }
    constexpr void UnsetAt(int index) { m_value &= ~Bit(index); }
    constexpr bool IsSet(int index) const { return (m_value & Bit(index)) != 0; }
    constexpr void Clear() { m_value = 0; }
    constexpr operator int() const { return m_value; }

private:
    static constexpr int Bit(int index) {
        return static_cast<int>(1u << (static_cast<uint32_t>(index) & 31u));
    }

    int m_value = 0;
};

/// Tags a field as a set of flags of the enumeration `propType`; no run-time behaviour.
struct BitMaskAttribute {
    std::type_index propType;
    explicit BitMaskAttribute(const std::type_info& type) : propType(type) {}
};

} // namespace sl
