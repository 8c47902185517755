/*
 * Reads parsed nlohmann JSON through an untyped pointer and keeps the place that loading errors
 * are reported with. A node owns nothing, so the parsed document must outlive it. The typed
 * readers check the kind first and fail through the context, which throws, so the conversion after
 * a check sees only the right kind. The place pushed while reading becomes the prefix of an error
 * line, and is copied with each deferred callback so that ResolveAll can report it later.
 */
#include "platform/scene/DataNode.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

namespace sl {
namespace {

using Json = nlohmann::json;

const Json& J(const void* raw) {
    return *static_cast<const Json*>(raw);
}

// Static, so a node for an absent member points at a real value and lookups can be chained without
// a test at each step.
const Json& NullJson() {
    static const Json null;
    return null;
}

} // namespace

const char* ToString(DataNode::Kind kind) {
    switch (kind) {
    case DataNode::Kind::Null:
        return "null";
    case DataNode::Kind::Bool:
        return "a bool";
    case DataNode::Kind::Number:
        return "a number";
    case DataNode::Kind::String:
        return "a string";
    case DataNode::Kind::Array:
        return "a list";
    case DataNode::Kind::Object:
        return "an object";
    }
    return "?";
}

// Integers and floating-point numbers both count as Number. Whatever matches no test is reported
// as Null.
DataNode::Kind DataNode::GetKind() const {
    const Json& j = J(m_json);
    if (j.is_boolean()) return Kind::Bool;
    if (j.is_number()) return Kind::Number;
    if (j.is_string()) return Kind::String;
    if (j.is_array()) return Kind::Array;
    if (j.is_object()) return Kind::Object;
    return Kind::Null;
}

bool DataNode::AsBool(const LoadContext& ctx) const {
    if (!J(m_json).is_boolean())
        ctx.Fail(std::string("expected a bool, found ") + ToString(GetKind()));
    return J(m_json).get<bool>();
}

double DataNode::AsNumber(const LoadContext& ctx) const {
    if (!J(m_json).is_number())
        ctx.Fail(std::string("expected a number, found ") + ToString(GetKind()));
    return J(m_json).get<double>();
}

float DataNode::AsFloat(const LoadContext& ctx) const {
    const double v = AsNumber(ctx);
    // Checked while still a double, because narrowing an out-of-range value is undefined: 1e39 is
    // refused, the largest float being about 3.4e38.
    if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max())
        ctx.Fail("number out of range");
    return static_cast<float>(v);
}

int DataNode::AsInt(const LoadContext& ctx) const {
    const double v = AsNumber(ctx);
    // A whole number written as 3.0 passes, 2.5 does not. Infinity equals its own floor and is
    // stopped by the range check below.
    if (v != std::floor(v)) ctx.Fail("expected a whole number");
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        ctx.Fail("number out of range");
    return static_cast<int>(v);
}

std::string DataNode::AsString(const LoadContext& ctx) const {
    if (!J(m_json).is_string())
        ctx.Fail(std::string("expected a string, found ") + ToString(GetKind()));
    return J(m_json).get<std::string>();
}

size_t DataNode::Size() const {
    const Json& j = J(m_json);
    return j.is_array() || j.is_object() ? j.size() : 0;
}

DataNode DataNode::At(size_t index) const {
    const Json& j = J(m_json);
    return DataNode(j.is_array() && index < j.size() ? &j[index] : &NullJson());
}

bool DataNode::Has(std::string_view key) const {
    const Json& j = J(m_json);
    return j.is_object() && j.find(key) != j.end();
}

DataNode DataNode::Get(std::string_view key) const {
    const Json& j = J(m_json);
    if (!j.is_object()) return DataNode(&NullJson());
    const auto it = j.find(key);
    return DataNode(it == j.end() ? &NullJson() : &*it);
}

void DataNode::ForEachMember(const std::function<void(const std::string&, DataNode)>& fn) const {
    const Json& j = J(m_json);
    if (!j.is_object()) return;
    // nlohmann's default object is sorted by key, so members come in key order, not in the order
    // of the file.
    for (auto it = j.begin(); it != j.end(); ++it)
        fn(it.key(), DataNode(&it.value()));
}

std::string LoadContext::Where() const {
    std::string out = m_file;
    if (!m_objectPath.empty()) {
        out += ": ";
        for (size_t i = 0; i < m_objectPath.size(); ++i) {
            if (i) out += '/';
            out += m_objectPath[i];
        }
    }
    if (!m_fieldPath.empty()) {
        out += ": ";
        for (size_t i = 0; i < m_fieldPath.size(); ++i) {
            // An index joins its list without a dot: fields "points", "[2]", "x" give
            // "points[2].x".
            if (i && m_fieldPath[i].front() != '[') out += '.';
            out += m_fieldPath[i];
        }
    }
    return out;
}

void LoadContext::Fail(std::string_view what) const {
    throw LoadError(Where() + ": " + std::string(what));
}

void LoadContext::Defer(std::function<void(const ReferenceResolver&, const LoadContext&)> resolve) {
    // The paths are copied because the loader will have popped them by the time the callback runs.
    m_pending.push_back({m_objectPath, m_fieldPath, std::move(resolve)});
}

void LoadContext::ResolveAll(const ReferenceResolver& resolver) {
    std::vector<Pending> pending;
    // Taking the list out first leaves m_pending empty, so a callback runs once and the loop
    // doesn't depend on the member.
    pending.swap(m_pending);
    for (Pending& p : pending) {
        LoadContext at(m_file);
        at.m_objectPath = p.objectPath;
        at.m_fieldPath = p.fieldPath;
        p.resolve(resolver, at);
    }
}

} // namespace sl
