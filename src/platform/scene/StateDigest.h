#pragma once
// A running hash (64-bit FNV-1a) of a state, value by value, so two runs that should be equal
// to the bit can be compared by one number.

#include "platform/math/Vec.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace sl {

class StateDigest {
public:
    void Bytes(const void* data, size_t size) {
        const auto* b = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i)
            m_hash = (m_hash ^ b[i]) * 1099511628211ULL;
    }
    void Add(bool v) { Add(uint64_t{v}); }
    void Add(int v) { Add(static_cast<int64_t>(v)); }
    void Add(int64_t v) { Bytes(&v, sizeof v); }
    void Add(uint64_t v) { Bytes(&v, sizeof v); }
    void Add(float v) { Bytes(&v, sizeof v); }
    void Add(double v) { Bytes(&v, sizeof v); }
    /// The text and its length, so "ab" + "c" differs from "a" + "bc".
    void Add(std::string_view s) {
        Bytes(s.data(), s.size());
        Add(uint64_t{s.size()});
    }
    void Add(Vec2 v) { Add(v.x), Add(v.y); }
    void Add(Vec3 v) { Add(v.x), Add(v.y), Add(v.z); }
    void Add(Color c) { Add(c.r), Add(c.g), Add(c.b), Add(c.a); }
    void Add(Rect r) { Add(r.x), Add(r.y), Add(r.width), Add(r.height); }

    uint64_t Value() const { return m_hash; }

private:
    uint64_t m_hash = 1469598103934665603ULL;
};

} // namespace sl
