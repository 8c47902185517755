/*
 * Sends the trace to a temporary file and moves its lines into memory when a test asks for them.
 * Lines closes, reads and reopens the file, adding to m_lines, so each query searches everything
 * since the start.
 */
#include "support/TraceCapture.h"

#include "platform/app/Trace.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace sl::test {

TraceCapture::TraceCapture() {
    // mkstemp fills in the X's in place, so the name is complete only after the call.
    char name[] = "/tmp/sl_traceXXXXXX";
    const int fd = mkstemp(name);
    if (fd >= 0) close(fd);
    m_path = name;
    if (!Trace::Open(m_path)) throw std::runtime_error("cannot open " + m_path);
}

TraceCapture::~TraceCapture() {
    Trace::Close();
    std::remove(m_path.c_str());
}

const std::vector<std::string>& TraceCapture::Lines() {
    Trace::Close(); // flushes; reopening starts the file afresh
    std::ifstream in(m_path);
    for (std::string line; std::getline(in, line);)
        m_lines.push_back(line);
    Trace::Open(m_path);
    return m_lines;
}

std::vector<std::string> TraceCapture::Of(const std::string& event, const std::string& text) {
    std::vector<std::string> out;
    const std::string tag = "\"event\":\"" + event + "\"";
    for (const std::string& line : Lines())
        if (line.find(tag) != std::string::npos && line.find(text) != std::string::npos)
            out.push_back(line);
    return out;
}

std::vector<int> TraceCapture::Frames(const std::string& event, const std::string& text) {
    std::vector<int> frames;
    // Reads the number after the line's first colon, so the frame must be the first field.
    for (const std::string& line : Of(event, text))
        frames.push_back(std::atoi(line.c_str() + line.find(':') + 1));
    return frames;
}

} // namespace sl::test
