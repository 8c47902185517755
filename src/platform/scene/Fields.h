#pragma once
// Level data: how each field type is read from a scene file and copied by cloning. A class
// lists its level-data fields once, by their exact names; the loader and the cloner use that
// list. Nested records (a type with `static void DescribeFields(FieldSet<T>&)`) read as JSON
// objects of their own fields.

#include "platform/math/Vec.h"
#include "platform/scene/DataNode.h"
#include "platform/scene/StateDigest.h"

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace sl {

template <class T>
struct FieldCodec; // specialised per field type

/// The allowed values of a number field, both ends included; a field of several numbers (a
/// point, a range, a list) applies them to each. A value outside is refused when read.
struct Bounds {
    double lo, hi;
};

/// A number in its shortest form ("0.5", "1e+20"), for error lines.
std::string ShortNumber(double v);
/// Fails through `ctx` with "must be within LO..HI, found V" when `value` is outside.
void CheckBounds(double value, const Bounds& bounds, const LoadContext& ctx);
inline void CheckValue(int v, const Bounds& b, const LoadContext& ctx) {
    CheckBounds(v, b, ctx);
}
inline void CheckValue(float v, const Bounds& b, const LoadContext& ctx) {
    CheckBounds(v, b, ctx);
}
inline void CheckValue(Vec2 v, const Bounds& b, const LoadContext& ctx) {
    CheckBounds(v.x, b, ctx);
    CheckBounds(v.y, b, ctx);
}
inline void CheckValue(Vec3 v, const Bounds& b, const LoadContext& ctx) {
    CheckBounds(v.x, b, ctx);
    CheckBounds(v.y, b, ctx);
    CheckBounds(v.z, b, ctx);
}
template <class T>
void CheckValue(const std::vector<T>& list, const Bounds& b, const LoadContext& ctx) {
    for (const T& v : list)
        CheckValue(v, b, ctx);
}
template <class T>
concept BoundedField = requires(const T& v, const Bounds& b, const LoadContext& ctx) {
    CheckValue(v, b, ctx);
};

template <class Owner>
struct FieldInfo {
    std::string name;
    std::function<void(Owner&, const DataNode&, LoadContext&)> read;
    std::function<void(const Owner&, Owner&, const CloneContext&)> clone;
    std::function<void(const Owner&, StateDigest&)> hash;
};

/// The level-data fields of one class (or record type), in the order they were listed.
template <class Owner>
class FieldSet {
public:
    /// Lists a field; `Derived` is the class that declares the member (Owner or a subclass).
    template <class Derived, class V>
    FieldSet& Add(std::string name, V Derived::*member) {
        static_assert(std::is_base_of_v<Owner, Derived> || std::is_same_v<Owner, Derived>);
        m_fields.push_back({std::move(name),
                            [member](Owner& o, const DataNode& n, LoadContext& ctx) {
                                FieldCodec<V>::Read(n, static_cast<Derived&>(o).*member, ctx);
                            },
                            [member](const Owner& src, Owner& dst, const CloneContext& map) {
                                FieldCodec<V>::Clone(static_cast<const Derived&>(src).*member,
                                                     static_cast<Derived&>(dst).*member, map);
                            },
                            [member](const Owner& o, StateDigest& digest) {
                                FieldCodec<V>::Hash(static_cast<const Derived&>(o).*member, digest);
                            }});
        return *this;
    }
    /// A number field (or one of several numbers) whose values must lie within `bounds`.
    template <class Derived, BoundedField V>
    FieldSet& Add(std::string name, V Derived::*member, Bounds bounds) {
        Add(name, member);
        auto read = std::move(m_fields.back().read);
        m_fields.back().read = [read = std::move(read), member, bounds](Owner& o, const DataNode& n,
                                                                        LoadContext& ctx) {
            read(o, n, ctx);
            CheckValue(static_cast<Derived&>(o).*member, bounds, ctx);
        };
        return *this;
    }
    void Append(const FieldSet& other) {
        m_fields.insert(m_fields.end(), other.m_fields.begin(), other.m_fields.end());
    }
    const FieldInfo<Owner>* Find(std::string_view name) const {
        for (const auto& f : m_fields)
            if (f.name == name) return &f;
        return nullptr;
    }
    const std::vector<FieldInfo<Owner>>& All() const { return m_fields; }

    /// Reads a JSON object of fields onto `owner`; a member that is no field is an error,
    /// except the names in `reserved` (read elsewhere, such as "type" of a component).
    void ReadObject(Owner& owner, const DataNode& node, LoadContext& ctx,
                    std::initializer_list<std::string_view> reserved = {}) const {
        if (!node.IsObject())
            ctx.Fail(std::string("expected an object, found ") + ToString(node.GetKind()));
        node.ForEachMember([&](const std::string& key, DataNode value) {
            for (std::string_view r : reserved)
                if (key == r) return;
            FieldScope scope(ctx, key);
            const FieldInfo<Owner>* field = Find(key);
            if (!field) ctx.Fail("unknown field");
            field->read(owner, value, ctx);
        });
    }
    void CloneAll(const Owner& src, Owner& dst, const CloneContext& map) const {
        for (const auto& f : m_fields)
            f.clone(src, dst, map);
    }
    /// Adds every field's name and value to `digest`, in the listed order.
    void HashAll(const Owner& owner, StateDigest& digest) const {
        for (const auto& f : m_fields) {
            digest.Add(std::string_view(f.name));
            f.hash(owner, digest);
        }
    }

private:
    std::vector<FieldInfo<Owner>> m_fields;
};

template <class T>
concept FieldRecord = requires(FieldSet<T>& set) {
    T::DescribeFields(set);
};

// Plain values: copied by assignment.
template <class T>
struct PlainCodec {
    static void Clone(const T& src, T& dst, const CloneContext&) { dst = src; }
    static void Hash(const T& v, StateDigest& digest) {
        if constexpr (std::is_enum_v<T>)
            digest.Add(static_cast<int64_t>(v));
        else
            digest.Add(v);
    }
};

template <>
struct FieldCodec<bool> : PlainCodec<bool> {
    static void Read(const DataNode& n, bool& v, LoadContext& ctx) { v = n.AsBool(ctx); }
};
template <>
struct FieldCodec<int> : PlainCodec<int> {
    static void Read(const DataNode& n, int& v, LoadContext& ctx) { v = n.AsInt(ctx); }
};
template <>
struct FieldCodec<float> : PlainCodec<float> {
    static void Read(const DataNode& n, float& v, LoadContext& ctx) { v = n.AsFloat(ctx); }
};
template <>
struct FieldCodec<std::string> : PlainCodec<std::string> {
    static void Read(const DataNode& n, std::string& v, LoadContext& ctx) { v = n.AsString(ctx); }
};
template <>
struct FieldCodec<Vec2> : PlainCodec<Vec2> {
    static void Read(const DataNode& n, Vec2& v, LoadContext& ctx);
};
template <>
struct FieldCodec<Vec3> : PlainCodec<Vec3> {
    static void Read(const DataNode& n, Vec3& v, LoadContext& ctx);
};
template <>
struct FieldCodec<Color> : PlainCodec<Color> {
    static void Read(const DataNode& n, Color& v, LoadContext& ctx);
};
template <>
struct FieldCodec<Rect> : PlainCodec<Rect> {
    static void Read(const DataNode& n, Rect& v, LoadContext& ctx);
};

/// Enumerations read as their number.
template <class E>
requires std::is_enum_v<E>
struct FieldCodec<E> : PlainCodec<E> {
    static void Read(const DataNode& n, E& v, LoadContext& ctx) {
        v = static_cast<E>(n.AsInt(ctx));
    }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static void Read(const DataNode& n, std::vector<T>& v, LoadContext& ctx) {
        if (!n.IsArray()) ctx.Fail(std::string("expected a list, found ") + ToString(n.GetKind()));
        v.clear();
        v.resize(n.Size());
        for (size_t i = 0; i < v.size(); ++i) {
            FieldScope scope(ctx, i);
            FieldCodec<T>::Read(n.At(i), v[i], ctx);
        }
    }
    static void Clone(const std::vector<T>& src, std::vector<T>& dst, const CloneContext& map) {
        dst.clear();
        dst.resize(src.size());
        for (size_t i = 0; i < src.size(); ++i)
            FieldCodec<T>::Clone(src[i], dst[i], map);
    }
    static void Hash(const std::vector<T>& v, StateDigest& digest) {
        digest.Add(uint64_t{v.size()});
        for (const T& item : v)
            FieldCodec<T>::Hash(item, digest);
    }
};

template <class T>
const FieldSet<T>& RecordFields() {
    static const FieldSet<T> set = [] {
        FieldSet<T> s;
        T::DescribeFields(s);
        return s;
    }();
    return set;
}

/// A nested record held by value.
template <FieldRecord T>
struct FieldCodec<T> {
    static void Read(const DataNode& n, T& v, LoadContext& ctx) {
        RecordFields<T>().ReadObject(v, n, ctx);
    }
    static void Clone(const T& src, T& dst, const CloneContext& map) {
        RecordFields<T>().CloneAll(src, dst, map);
    }
    static void Hash(const T& v, StateDigest& digest) { RecordFields<T>().HashAll(v, digest); }
};

/// A nested record held by a shared pointer: holders share one object (null reads as absent);
/// a clone gets its own copy.
template <FieldRecord T>
struct FieldCodec<std::shared_ptr<T>> {
    static void Read(const DataNode& n, std::shared_ptr<T>& v, LoadContext& ctx) {
        if (n.IsNull()) {
            v.reset();
            return;
        }
        v = std::make_shared<T>();
        RecordFields<T>().ReadObject(*v, n, ctx);
    }
    static void Clone(const std::shared_ptr<T>& src, std::shared_ptr<T>& dst,
                      const CloneContext& map) {
        if (!src) {
            dst.reset();
            return;
        }
        dst = std::make_shared<T>();
        RecordFields<T>().CloneAll(*src, *dst, map);
    }
    static void Hash(const std::shared_ptr<T>& v, StateDigest& digest) {
        digest.Add(v != nullptr);
        if (v) RecordFields<T>().HashAll(*v, digest);
    }
};

/// Resolves a reference's target once every object of the file exists. Defined with the
/// object model (GameObject.h), since it needs the component lookup.
namespace detail {
Object* ResolveReference(const ReferenceResolver& resolver, const LoadContext& ctx,
                         const std::string& localId, const TypeInfo* componentType);
std::string ReadReferenceId(const DataNode& n, LoadContext& ctx);
/// Adds what a reference points at to a state hash: whether it is set and present, and the
/// target's object name and class, which stay the same when a level is built again.
void HashReference(ObjectId id, const Object* target, StateDigest& digest);
} // namespace detail

template <class T>
const TypeInfo* ComponentTypeOf() {
    if constexpr (std::is_same_v<T, GameObject>)
        return nullptr;
    else
        return &T::StaticType();
}

/// A reference to an object or component: `{"ref": "localId"}` or null. A reference to an
/// object where a component is expected takes that object's first component of the class.
template <class T>
struct FieldCodec<Ref<T>> {
    static void Read(const DataNode& n, Ref<T>& v, LoadContext& ctx) {
        v.Reset();
        const std::string id = detail::ReadReferenceId(n, ctx);
        if (id.empty()) return;
        ctx.Defer([&v, id](const ReferenceResolver& resolver, const LoadContext& at) {
            v = Ref<T>(
                static_cast<T*>(detail::ResolveReference(resolver, at, id, ComponentTypeOf<T>())));
        });
    }
    static void Clone(const Ref<T>& src, Ref<T>& dst, const CloneContext& map) {
        if (Object* mapped = map.Map(src.Id()))
            dst = Ref<T>(static_cast<T*>(mapped));
        else
            dst = src;
    }
    static void Hash(const Ref<T>& v, StateDigest& digest) {
        detail::HashReference(v.Id(), v.Get(), digest);
    }
};

/// A path to an asset, relative to `assets/`; an absolute path or one that leaves the folder
/// is refused when read.
struct AssetPath {
    std::string path;
    bool IsEmpty() const { return path.empty(); }
    bool operator==(const AssetPath&) const = default;
    /// Whether `path` is relative and stays inside its folder.
    static bool IsSafe(std::string_view path);
};

template <>
struct FieldCodec<AssetPath> : PlainCodec<AssetPath> {
    static void Read(const DataNode& n, AssetPath& v, LoadContext& ctx);
    static void Hash(const AssetPath& v, StateDigest& digest) { digest.Add(v.path); }
};

} // namespace sl
