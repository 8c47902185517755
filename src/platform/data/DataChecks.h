#pragma once
// Shape checks shared by the readers of project, scene and template files; each fails through
// the context with one line.

#include "platform/scene/DataNode.h"

#include <initializer_list>
#include <string_view>

namespace sl {

void RequireObject(const DataNode& node, const LoadContext& ctx);
void RequireList(const DataNode& node, const LoadContext& ctx);
/// Fails on the first member of `node` that is not in `known`, naming it as the field.
void RequireKnownKeys(const DataNode& node, LoadContext& ctx,
                      std::initializer_list<std::string_view> known);
/// A non-empty string.
std::string RequireName(const DataNode& node, const LoadContext& ctx);

} // namespace sl
