#pragma once
// The debug log: information, warning and error lines, plus the debug-build flag that decides
// whether the debug-only lines are written.

#include <functional>
#include <string>
#include <string_view>

namespace sl {

enum class LogLevel { Info, Warning, Error };

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    static bool IsDebugBuild();
    static void SetDebugBuild(bool on);

    /// Replaces where lines go (stderr by default); an empty sink restores stderr.
    static void SetSink(Sink sink);
    /// An extra observer of every line (the trace uses it); empty to remove.
    static void SetObserver(Sink observer);
};

const char* ToString(LogLevel level);

} // namespace sl
