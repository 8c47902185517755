#pragma once
// Helpers on vectors, rectangles, colours, containers and scene objects. Lists are
// std::vector; fixed-size arrays are taken as std::span (a std::vector works for both).

#include "core/Utils.h"
#include "platform/app/Random.h"
#include "platform/math/Vec.h"
#include "platform/scene/GameObject.h"

#include <algorithm>
#include <iterator>
#include <span>
#include <vector>

namespace sl {

class ExtentionMethods {
public:
    /// |y| or |x| below this counts as 0 for GetDirectionAngle.
    static constexpr float ANGLE_ZERO_TOLERANCE = 1e-5f;

    ExtentionMethods() = delete;

    /// The smallest rectangle holding both.
    static Rect Encapsulate(const Rect& rect, const Rect& other);

    static Vec2 WithX(Vec2 v, float x) { return {x, v.y}; }
    static Vec2 WithY(Vec2 v, float y) { return {v.x, y}; }
    static Vec3 WithZ(Vec2 v, float z) { return {v.x, v.y, z}; }
    static Vec3 WithX(Vec3 v, float x) { return {x, v.y, v.z}; }
    static Vec3 WithY(Vec3 v, float y) { return {v.x, y, v.z}; }
    static Vec3 WithZ(Vec3 v, float z) { return {v.x, v.y, z}; }
    static Vec2 GetTangent(Vec2 v) { return Utils::GetVector2Tangent(v); }
    static Vec2 GetTangentR(Vec2 v) { return Utils::GetVector2TangentR(v); }
    static Vec3 Snap(Vec3 v, float snapTo) { return Utils::Snap(v, snapTo); }
    static Vec2 Snap(Vec2 v, float snapTo) { return Utils::Snap(v, snapTo); }
    static Color WithAlpha(Color c, float alpha) { return {c.r, c.g, c.b, alpha}; }

    static bool IsInLayerMask(const GameObject& object, int mask) {
        return Utils::IsInLayerMask(object, mask);
    }

    /// A horizontal direction turns about z by 0 or 180 degrees (none for the zero vector);
    /// any other takes the shortest arc from the x axis.
    static Quat GetDirectionRotation(Vec2 direction);
    /// Degrees: axis directions give 0, 90, 180 or 270; others atan2, in (-180, 180).
    static float GetDirectionAngle(Vec2 direction);

    /// The first T on the object itself, then on each ancestor up to the root; nullptr if none.
    template <class T>
    static T* GetComponentInParents(const GameObject& object) {
        for (const GameObject* o = &object; o; o = o->Parent())
            if (T* c = o->template GetComponent<T>()) return c;
        return nullptr;
    }

    /// Removes every value-initialised entry, keeping the order of the rest.
    template <class T>
    static void RemoveDefaultElements(std::vector<T>& list) {
        const T empty{};
        std::erase_if(list, [&](const T& item) { return item == empty; });
    }
    /// For references only never-set handles go; a handle to a destroyed object stays.
    template <class T>
    static void RemoveDefaultElements(std::vector<Ref<T>>& list) {
        std::erase_if(list, [](const Ref<T>& item) { return item.IsEmpty(); });
    }

    /// Fisher-Yates in place: for n from count - 1 down to 1, swap n with a random j in [0, n].
    template <class T>
    static void Shuffle(std::span<T> items) {
        for (size_t n = items.size(); n-- > 1;) {
            const auto j = static_cast<size_t>(Random::UpTo(static_cast<int>(n)));
            Utils::Swap(items[n], items[j]);
        }
    }
    template <class T>
    static void Shuffle(std::vector<T>& list) {
        Shuffle(std::span<T>(list));
    }

    /// A shuffled copy (inside-out shuffle); the source is unchanged.
    template <class T>
    static std::vector<T> ShuffleCopy(std::span<const T> source) {
        std::vector<T> result(source.begin(), source.end());
        for (size_t i = 1; i < source.size(); ++i) {
            const auto j = static_cast<size_t>(Random::UpTo(static_cast<int>(i)));
            if (j != i) result[i] = result[j];
            result[j] = source[i];
        }
        return result;
    }
    template <class T>
    static std::vector<T> ShuffleCopy(const std::vector<T>& source) {
        return ShuffleCopy(std::span<const T>(source));
    }
    template <class T>
    static std::vector<T> ShuffleListCopy(const std::vector<T>& source) {
        return ShuffleCopy(std::span<const T>(source));
    }

    /// Whether `index` addresses an entry; a null container has none.
    template <class C>
    static bool IsIndexValid(const C& container, int index) {
        return index >= 0 && static_cast<size_t>(index) < std::size(container);
    }
    template <class C>
    static bool IsIndexValid(const C* container, int index) {
        return container && IsIndexValid(*container, index);
    }

    /// Sets every entry to `value`; returns the same container.
    template <class T>
    static std::vector<T>& Populate(std::vector<T>& array, const T& value) {
        std::fill(array.begin(), array.end(), value);
        return array;
    }
    template <class T>
    static std::span<T> Populate(std::span<T> array, const T& value) {
        std::fill(array.begin(), array.end(), value);
        return array;
    }
};

} // namespace sl
