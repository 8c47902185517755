#pragma once
// The trace written during a test, read back line by line.

#include <string>
#include <vector>

namespace sl::test {

class TraceCapture {
public:
    TraceCapture();
    ~TraceCapture();
    TraceCapture(const TraceCapture&) = delete;
    TraceCapture& operator=(const TraceCapture&) = delete;

    /// Every line so far.
    const std::vector<std::string>& Lines();
    /// Lines of `event` that contain `text`.
    std::vector<std::string> Of(const std::string& event, const std::string& text = "");
    int Count(const std::string& event, const std::string& text = "") {
        return static_cast<int>(Of(event, text).size());
    }
    /// The frames of those lines, in order.
    std::vector<int> Frames(const std::string& event, const std::string& text = "");

private:
    std::string m_path;
    std::vector<std::string> m_lines;
};

} // namespace sl::test
