#pragma once
// A read-only view of one value of level data (a scene or template file), and the context that
// names where a value came from so that every loading error is one line naming the file, the
// object path and the field.

#include "platform/scene/Object.h"

#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace sl {

class Object;
class GameObject;
class Component;
class TypeInfo;

/// A loading error: its message is the whole line ("file: object path: field: what").
class LoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class LoadContext;

class DataNode {
public:
    enum class Kind { Null, Bool, Number, String, Array, Object };

    explicit DataNode(const void* json) : m_json(json) {}

    Kind GetKind() const;
    bool IsNull() const { return GetKind() == Kind::Null; }
    bool IsObject() const { return GetKind() == Kind::Object; }
    bool IsArray() const { return GetKind() == Kind::Array; }
    bool IsString() const { return GetKind() == Kind::String; }

    // Each reader fails through the context when the value has another kind.
    bool AsBool(const LoadContext& ctx) const;
    double AsNumber(const LoadContext& ctx) const;
    /// A whole number that fits in an int.
    int AsInt(const LoadContext& ctx) const;
    float AsFloat(const LoadContext& ctx) const;
    std::string AsString(const LoadContext& ctx) const;

    size_t Size() const; // elements of an array, members of an object, else 0
    DataNode At(size_t index) const;
    bool Has(std::string_view key) const;
    DataNode Get(std::string_view key) const; // a null node when absent
    void ForEachMember(const std::function<void(const std::string&, DataNode)>& fn) const;
    const void* Raw() const { return m_json; }

private:
    const void* m_json;
};

const char* ToString(DataNode::Kind kind);

/// Resolves references by local id once every object of a file exists.
class ReferenceResolver {
public:
    virtual ~ReferenceResolver() = default;
    /// The object or component with that local id, or nullptr.
    virtual Object* Find(const std::string& localId) const = 0;
};

/// Where the loader is: the file, the object path and the field path, for error lines; and
/// the references waiting to be resolved.
class LoadContext {
public:
    explicit LoadContext(std::string file) : m_file(std::move(file)) {}

    const std::string& File() const { return m_file; }
    std::string Where() const;
    [[noreturn]] void Fail(std::string_view what) const;

    void PushObject(std::string name) { m_objectPath.push_back(std::move(name)); }
    void PopObject() { m_objectPath.pop_back(); }
    void PushField(std::string name) { m_fieldPath.push_back(std::move(name)); }
    void PopField() { m_fieldPath.pop_back(); }

    /// Runs `resolve` after every object exists, with this context's place restored.
    void Defer(std::function<void(const ReferenceResolver&, const LoadContext&)> resolve);
    void ResolveAll(const ReferenceResolver& resolver);

private:
    struct Pending {
        std::vector<std::string> objectPath, fieldPath;
        std::function<void(const ReferenceResolver&, const LoadContext&)> resolve;
    };
    std::string m_file;
    std::vector<std::string> m_objectPath;
    std::vector<std::string> m_fieldPath;
    std::vector<Pending> m_pending;
};

/// Names a field (or an index) for the errors raised while it is read.
class FieldScope {
public:
    FieldScope(LoadContext& ctx, std::string name) : m_ctx(ctx) { ctx.PushField(std::move(name)); }
    /// An element of a list, named by its place ("[2]").
    FieldScope(LoadContext& ctx, size_t index)
        : FieldScope(ctx, "[" + std::to_string(index) + "]") {}
    ~FieldScope() { m_ctx.PopField(); }
    FieldScope(const FieldScope&) = delete;
    FieldScope& operator=(const FieldScope&) = delete;

private:
    LoadContext& m_ctx;
};

/// Maps the objects of a cloned tree to their copies, so that references inside it follow.
class CloneContext {
public:
    virtual ~CloneContext() = default;
    /// The copy of `original` in the clone, or nullptr when it lies outside the cloned tree.
    virtual Object* Map(ObjectId original) const = 0;
};

} // namespace sl
