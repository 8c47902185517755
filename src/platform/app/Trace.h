#pragma once
// The trace: one JSON object a line, each with the frame and the event, for black-box checks
// of a run (scene loads, by-name messages, log lines, the quit request, the final state).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace sl {

/// A JSON object being written into a trace line.
class TraceRecord {
public:
    explicit TraceRecord(void* json) : m_json(json) {}
    TraceRecord& Set(std::string_view key, std::string_view value);
    TraceRecord& Set(std::string_view key, const char* value) {
        return Set(key, std::string_view(value));
    }
    TraceRecord& Set(std::string_view key, double value);
    TraceRecord& Set(std::string_view key, int value);
    TraceRecord& Set(std::string_view key, bool value);
    /// A nested object under `key`.
    TraceRecord Child(std::string_view key);
    /// A new object appended to the list under `key`.
    TraceRecord Append(std::string_view key);

private:
    void* m_json;
};

class Trace {
public:
    /// Starts writing to `path` ("-" for stdout); false with a message when it cannot open.
    static bool Open(const std::string& path, std::string* error = nullptr);
    static void Close();
    static bool IsOpen();

    /// Writes one event; `fill` adds its fields. Nothing is written while the current engine
    /// plays a level again to an earlier moment. Returns whether the event was written.
    static bool Event(std::string_view event, const std::function<void(TraceRecord&)>& fill = {});

    /// Writes a part of the final `state` event.
    using StateWriter = std::function<void(TraceRecord&)>;

    /// Keeps one state writer in the trace while it lives; its end (or `Reset`) removes that
    /// writer and no other. Moving it hands the writer on.
    class StateWriterToken {
    public:
        StateWriterToken() = default;
        explicit StateWriterToken(uint64_t id) : m_id(id) {}
        StateWriterToken(StateWriterToken&& other) noexcept : m_id(std::exchange(other.m_id, 0)) {}
        StateWriterToken& operator=(StateWriterToken&& other) noexcept;
        StateWriterToken(const StateWriterToken&) = delete;
        StateWriterToken& operator=(const StateWriterToken&) = delete;
        ~StateWriterToken() { Reset(); }
        void Reset();

    private:
        uint64_t m_id = 0; // 0: holds no writer
    };

    /// Adds a part of the final `state` event, written after those added before it.
    [[nodiscard]] static StateWriterToken AddStateWriter(StateWriter writer);
    static void WriteState();
};

} // namespace sl
