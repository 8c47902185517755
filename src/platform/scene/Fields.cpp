/*
 * Reads the field types that need more than one plain conversion, and holds the shared checks for
 * bounds, asset paths and references. Failures throw through the context, so a value is stored
 * only after its own checks pass. References take two steps: ReadReferenceId takes the id while
 * the file is read, and ResolveReference finds the target in the deferred pass, when the objects
 * exist.
 */
#include "platform/scene/Fields.h"

#include "platform/scene/GameObject.h"

#include <cstdio>
#include <filesystem>

namespace sl {
namespace {

// Reads a list of 2 to `most` numbers into `out`; the missing ones keep their values.
void ReadNumbers(const DataNode& n, float* out, size_t least, size_t most, LoadContext& ctx) {
    if (!n.IsArray() || n.Size() < least || n.Size() > most)
        ctx.Fail("expected a list of " + std::to_string(least) +
                 (least == most ? "" : " to " + std::to_string(most)) + " numbers");
    // Slots past the end of the list stay untouched, so what the caller put in `out` serves as the
    // default.
    for (size_t i = 0; i < n.Size(); ++i) {
        FieldScope scope(ctx, i);
        out[i] = n.At(i).AsFloat(ctx);
    }
}

} // namespace

void FieldCodec<Vec2>::Read(const DataNode& n, Vec2& v, LoadContext& ctx) {
    float f[2] = {v.x, v.y};
    ReadNumbers(n, f, 2, 2, ctx);
    v = {f[0], f[1]};
}

void FieldCodec<Vec3>::Read(const DataNode& n, Vec3& v, LoadContext& ctx) {
    // z starts at 0, not at v.z: [1, 2] gives z = 0 whatever the field held before.
    float f[3] = {v.x, v.y, 0};
    ReadNumbers(n, f, 2, 3, ctx);
    v = {f[0], f[1], f[2]};
}

void FieldCodec<Color>::Read(const DataNode& n, Color& v, LoadContext& ctx) {
    // Alpha starts at 1, so a list of three numbers sets it to 1.
    float f[4] = {v.r, v.g, v.b, 1};
    ReadNumbers(n, f, 3, 4, ctx);
    v = {f[0], f[1], f[2], f[3]};
}

void FieldCodec<Rect>::Read(const DataNode& n, Rect& v, LoadContext& ctx) {
    float f[4] = {};
    ReadNumbers(n, f, 4, 4, ctx);
    v = {f[0], f[1], f[2], f[3]};
}

std::string ShortNumber(double v) {
    char text[32];
    // Seven significant digits hide the noise of a float widened to double: 0.1f prints as "0.1".
    std::snprintf(text, sizeof text, "%.7g", v);
    return text;
}

void CheckBounds(double value, const Bounds& bounds, const LoadContext& ctx) {
    // Written as a test for acceptance: NaN fails both comparisons and is refused.
    if (value >= bounds.lo && value <= bounds.hi) return;
    ctx.Fail("must be within " + ShortNumber(bounds.lo) + ".." + ShortNumber(bounds.hi) +
             ", found " + ShortNumber(value));
}

bool AssetPath::IsSafe(std::string_view path) {
    const std::filesystem::path p(path);
    if (path.empty() || p.is_absolute() || p.has_root_name() || p.has_root_directory())
        return false;
    int depth = 0;
    // Counts folders on the normalised text, without touching the disk: "a/../b.png" becomes
    // "b.png" and passes, "a/../../b" becomes "../b" and drops to -1.
    for (const auto& part : p.lexically_normal()) {
        if (part == "..")
            --depth;
        else if (part != ".")
            ++depth;
        if (depth < 0) return false;
    }
    // A backslash separates folders on Windows but is an ordinary character elsewhere, so it is
    // refused on all platforms.
    return path.find('\\') == std::string_view::npos;
}

void FieldCodec<AssetPath>::Read(const DataNode& n, AssetPath& v, LoadContext& ctx) {
    // Null is how a field says it has no asset; an empty string is refused by IsSafe.
    if (n.IsNull()) {
        v.path.clear();
        return;
    }
    std::string path = n.AsString(ctx);
    if (!AssetPath::IsSafe(path))
        ctx.Fail("asset path '" + path + "' must be relative and stay inside assets/");
    v.path = std::move(path);
}

namespace detail {

std::string ReadReferenceId(const DataNode& n, LoadContext& ctx) {
    if (n.IsNull()) return {};
    if (!n.IsObject() || !n.Has("ref") || n.Size() != 1)
        ctx.Fail(R"(expected a reference {"ref": "id"} or null)");
    FieldScope scope(ctx, "ref");
    std::string id = n.Get("ref").AsString(ctx);
    // The empty string already means null to the caller, so it can't be an id.
    if (id.empty()) ctx.Fail("empty reference id");
    return id;
}

Object* ResolveReference(const ReferenceResolver& resolver, const LoadContext& ctx,
                         const std::string& localId, const TypeInfo* componentType) {
    Object* target = resolver.Find(localId);
    if (!target) ctx.Fail("dangling reference '" + localId + "'");
    // No component type means an object is wanted; the id of a component then gives the object it
    // sits on.
    if (!componentType) {
        if (auto* o = dynamic_cast<GameObject*>(target)) return o;
        if (auto* c = dynamic_cast<Component*>(target)) return &c->gameObject();
    } else {
        // The named component wins if it fits. Otherwise the first fitting one on the same object
        // is taken, so an id may name a sibling.
        if (auto* c = dynamic_cast<Component*>(target); c && c->Type().IsA(*componentType))
            return c;
        const GameObject* o = dynamic_cast<GameObject*>(target);
        if (!o) o = &static_cast<Component*>(target)->gameObject();
        if (Component* c = o->GetComponent(*componentType)) return c;
        ctx.Fail("reference '" + localId + "' has no " + componentType->Name());
    }
    ctx.Fail("reference '" + localId + "' has the wrong type");
}

void HashReference(ObjectId id, const Object* target, StateDigest& digest) {
    // Two flags, so that a reference whose target is gone (true, false) differs from one never set
    // (false, false).
    digest.Add(!id.IsEmpty());
    digest.Add(target != nullptr);
    if (const auto* o = dynamic_cast<const GameObject*>(target)) digest.Add(o->Name());
    if (const auto* c = dynamic_cast<const Component*>(target)) {
        digest.Add(c->Name());
        digest.Add(c->Type().Name());
    }
}

} // namespace detail
} // namespace sl
