/*
 * Checks a node's shape before a reader uses it: a node that fits passes silently, another is
 * reported through the context's Fail.
 */
#include "platform/data/DataChecks.h"

#include <algorithm>
#include <string>

namespace sl {

void RequireObject(const DataNode& node, const LoadContext& ctx) {
    if (!node.IsObject())
        ctx.Fail(std::string("expected an object, found ") + ToString(node.GetKind()));
}

void RequireList(const DataNode& node, const LoadContext& ctx) {
    if (!node.IsArray())
        ctx.Fail(std::string("expected a list, found ") + ToString(node.GetKind()));
}

void RequireKnownKeys(const DataNode& node, LoadContext& ctx,
                      std::initializer_list<std::string_view> known) {
    node.ForEachMember([&](const std::string& key, const DataNode&) {
        if (std::find(known.begin(), known.end(), key) != known.end()) return;
        // Puts the stray key on the context before Fail runs, so the error names that field.
        FieldScope scope(ctx, key);
        ctx.Fail("unknown field");
    });
}

std::string RequireName(const DataNode& node, const LoadContext& ctx) {
    std::string name = node.AsString(ctx);
    // Only a zero-length string is refused; a name of blanks passes.
    if (name.empty()) ctx.Fail("must not be empty");
    return name;
}

} // namespace sl
