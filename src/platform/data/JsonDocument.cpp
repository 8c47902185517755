#include "platform/data/JsonDocument.h"

#include "platform/data/TextFile.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>

namespace sl {

struct JsonDocument::Impl {
    nlohmann::json root;
};

namespace {

// nlohmann's text is "[json.exception.parse_error.101] parse error at line L, column C: what";
// keep from "line" on, on one line.
std::string DescribeParseError(const nlohmann::json::parse_error& e) {
    std::string what = e.what();
    const size_t at = what.find("line ");
    if (at != std::string::npos) what = what.substr(at);
    for (char& c : what)
        if (c == '\n' || c == '\r') c = ' ';
    return what;
}

// The deepest nesting of lists and objects in `text` (brackets inside strings skipped). The
// parser is fine with any depth, but writing a value back and the readers of the values are
// not, and no real file comes near the limit.
int NestingDepth(const std::string& text) {
    int depth = 0, deepest = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

} // namespace

JsonDocument JsonDocument::Parse(const std::string& text, const std::string& label) {
    if (NestingDepth(text) > kMaxNesting)
        throw LoadError(label + ": lists and objects nest deeper than " +
                        std::to_string(kMaxNesting) + " levels");
    auto impl = std::make_shared<Impl>();
    try {
        impl->root = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        throw LoadError(label + ": malformed JSON at " + DescribeParseError(e));
    } catch (const nlohmann::json::exception& e) {
        // A number too large for a double (1e999) is refused by the parser as out of range.
        std::string what = e.what();
        const size_t at = what.find("] ");
        if (at != std::string::npos) what = what.substr(at + 2);
        throw LoadError(label + ": malformed JSON: " + what);
    }
    return JsonDocument(std::move(impl));
}

bool JsonDocument::ReadFile(const std::string& path, std::string& text, std::string* why) {
    std::string error = "cannot be read";
    std::error_code ec;
    const bool read = std::filesystem::is_regular_file(path, ec) &&
                      ReadTextFile(path, kMaxDataFileBytes, text, error);
    if (!read && why) *why = error == "cannot be read" ? "cannot read file" : "file " + error;
    return read;
}

DataNode JsonDocument::Root() const {
    return DataNode(&m_impl->root);
}

std::string JsonDocument::ToText(const DataNode& node) {
    return static_cast<const nlohmann::json*>(node.Raw())->dump();
}

} // namespace sl
