#include "platform/base/Log.h"

#include <cstdio>
#include <mutex>

namespace sl {
namespace {

bool g_debugBuild = false;
Log::Sink g_sink;
Log::Sink g_observer;
std::mutex g_writing; // a scene may be read on another thread while the window opens

} // namespace

const char* ToString(LogLevel level) {
    switch (level) {
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    }
    return "info";
}

void Log::Write(LogLevel level, std::string_view text) {
    const std::lock_guard lock(g_writing);
    if (g_sink) {
        g_sink(level, text);
    } else {
        // A trace on stdout may share a pipe with stderr: its buffered half-lines go out
        // first, so a log line never lands inside a trace record.
        std::fflush(stdout);
        std::fprintf(stderr, "[%s] %.*s\n", ToString(level), static_cast<int>(text.size()),
                     text.data());
    }
    if (g_observer) g_observer(level, text);
}

void Log::Info(std::string_view text) {
    Write(LogLevel::Info, text);
}
void Log::Warning(std::string_view text) {
    Write(LogLevel::Warning, text);
}
void Log::Error(std::string_view text) {
    Write(LogLevel::Error, text);
}
bool Log::IsDebugBuild() {
    return g_debugBuild;
}
void Log::SetDebugBuild(bool on) {
    g_debugBuild = on;
}
void Log::SetSink(Sink sink) {
    g_sink = std::move(sink);
}
void Log::SetObserver(Sink observer) {
    g_observer = std::move(observer);
}

} // namespace sl
