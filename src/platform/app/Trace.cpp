/*
 * Builds each event as one JSON object in memory, lets the caller fill it through a TraceRecord,
 * then writes it out as a single line. The output file and the list of state writers share one
 * process-wide state, and closing or reopening the trace leaves the writers registered. WriteState
 * is itself an event, filled by running the writers in the order they were added.
 */
#include "platform/app/Trace.h"

#include "platform/app/Engine.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <vector>

namespace sl {
namespace {

using Json = nlohmann::ordered_json; // keeps "frame" and "event" first

struct TraceState {
    std::FILE* file = nullptr;
    bool owned = false;
    struct Writer {
        uint64_t id;
        Trace::StateWriter write;
    };
    std::vector<Writer> stateWriters;
    uint64_t lastWriterId = 0;
};

TraceState& State() {
    static TraceState state;
    return state;
}

Json& J(void* raw) {
    return *static_cast<Json*>(raw);
}

} // namespace

TraceRecord& TraceRecord::Set(std::string_view key, std::string_view value) {
    J(m_json)[std::string(key)] = std::string(value);
    return *this;
}

TraceRecord& TraceRecord::Set(std::string_view key, double value) {
    J(m_json)[std::string(key)] = value;
    return *this;
}

TraceRecord& TraceRecord::Set(std::string_view key, int value) {
    J(m_json)[std::string(key)] = value;
    return *this;
}

TraceRecord& TraceRecord::Set(std::string_view key, bool value) {
    J(m_json)[std::string(key)] = value;
    return *this;
}

// The record points into the parent's own storage, where ordered_json keeps its members in a
// vector. Fill the child before setting a new key on the parent, or the pointer may dangle. A
// value under the key that is no object is replaced by an empty one.
TraceRecord TraceRecord::Child(std::string_view key) {
    Json& child = J(m_json)[std::string(key)];
    if (!child.is_object()) child = Json::object();
    return TraceRecord(&child);
}

// Another Append to the same list may move its objects, so finish one record before asking for the
// next.
TraceRecord TraceRecord::Append(std::string_view key) {
    Json& list = J(m_json)[std::string(key)];
    if (!list.is_array()) list = Json::array();
    list.push_back(Json::object());
    return TraceRecord(&list.back());
}

bool Trace::Open(const std::string& path, std::string* error) {
    Close();
    TraceState& s = State();
    if (path == "-") {
        s.file = stdout;
        return true;
    }
    s.file = std::fopen(path.c_str(), "w");
    if (!s.file) {
        if (error) *error = "cannot write the trace to '" + path + "'";
        return false;
    }
    s.owned = true;
    return true;
}

void Trace::Close() {
    TraceState& s = State();
    // Stdout is only flushed, since it is not ours to close.
    if (s.file && s.owned)
        std::fclose(s.file);
    else if (s.file)
        std::fflush(s.file);
    s.file = nullptr;
    s.owned = false;
}

bool Trace::IsOpen() {
    return State().file != nullptr;
}

bool Trace::Event(std::string_view event, const std::function<void(TraceRecord&)>& fill) {
    TraceState& s = State();
    const Engine* engine = Engine::Current();
    if (!s.file || (engine && engine->Resimulating())) return false;
    Json line = Json::object();
    line["frame"] = engine ? engine->GetClock().FrameCount() : 0;
    line["event"] = std::string(event);
    if (fill) {
        TraceRecord record(&line);
        fill(record);
    }
    // Bytes that are not valid UTF-8 become replacement characters; the default handler would
    // throw instead.
    const std::string text = line.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";
    std::fwrite(text.data(), 1, text.size(), s.file);
    std::fflush(s.file); // whole lines at once, for a reader following a live run
    return true;
}

Trace::StateWriterToken Trace::AddStateWriter(StateWriter writer) {
    TraceState& s = State();
    // Ids start at 1, leaving 0 for an empty token.
    s.stateWriters.push_back({++s.lastWriterId, std::move(writer)});
    return StateWriterToken(s.lastWriterId);
}

Trace::StateWriterToken& Trace::StateWriterToken::operator=(StateWriterToken&& other) noexcept {
    if (this != &other) {
        // The writer held so far goes first, or nothing could remove it later.
        Reset();
        m_id = std::exchange(other.m_id, 0);
    }
    return *this;
}

void Trace::StateWriterToken::Reset() {
    if (m_id == 0) return;
    std::erase_if(State().stateWriters, [id = m_id](const auto& w) { return w.id == id; });
    m_id = 0;
}

void Trace::WriteState() {
    Event("state", [](TraceRecord& r) {
        for (const auto& w : State().stateWriters)
            w.write(r);
    });
}

} // namespace sl
