#pragma once
// A JSON text parsed whole, seen through DataNode. A syntax error becomes one LoadError line
// naming the file, the line and the column.

#include "platform/scene/DataNode.h"

#include <memory>
#include <string>

namespace sl {

class JsonDocument {
public:
    /// How deep lists and objects may nest in a file.
    static constexpr int kMaxNesting = 256;

    /// Parses `text`; `label` names the file in the error line.
    static JsonDocument Parse(const std::string& text, const std::string& label);
    /// The whole content of a regular file of at most kMaxDataFileBytes; false when it cannot
    /// be read or is larger, with the reason in `why` ("cannot read file", "file is larger than
    /// ...").
    static bool ReadFile(const std::string& path, std::string& text, std::string* why = nullptr);

    DataNode Root() const;
    /// The value written back as compact JSON text.
    static std::string ToText(const DataNode& node);

private:
    struct Impl;
    explicit JsonDocument(std::shared_ptr<const Impl> impl) : m_impl(std::move(impl)) {}
    std::shared_ptr<const Impl> m_impl;
};

} // namespace sl
