#include "platform/data/JsonDocument.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>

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

} // namespace

JsonDocument JsonDocument::Parse(const std::string& text, const std::string& label) {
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

bool JsonDocument::ReadFile(const std::string& path, std::string& text) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream out;
    out << in.rdbuf();
    if (in.bad()) return false;
    text = out.str();
    return true;
}

DataNode JsonDocument::Root() const {
    return DataNode(&m_impl->root);
}

std::string JsonDocument::ToText(const DataNode& node) {
    return static_cast<const nlohmann::json*>(node.Raw())->dump();
}

} // namespace sl
