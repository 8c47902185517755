#pragma once
// The input layer's names of one kind (buttons or axes), each interned once, when a binding or
// the script first names it: its state, its binding and its frame-record slot (its place in
// the order of interning, none past the record's size) are found by index from then on. A name
// that nothing binds is reported once, however often it is asked for.

#include "platform/base/Log.h"

#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace sl {

/// `State` has `name`, `slot` and an optional `binding` of `Binding`.
template <class State, class Binding>
class NameTable {
public:
    using Bound = std::map<std::string, Binding, std::less<>>;

    /// `kind` names the names in reports ("button"); `slots` is how many the record holds.
    NameTable(std::string_view kind, size_t slots) : m_kind(kind), m_slots(slots) {}

    /// Interns every name of `bound` and gives each interned name its binding (or none).
    void Bind(const Bound& bound) {
        for (const auto& [name, binding] : bound)
            Intern(name, bound, [] { return std::string(); });
        for (State& s : m_states) {
            const auto it = bound.find(s.name);
            s.binding = it != bound.end() ? std::optional<Binding>(it->second) : std::nullopt;
        }
    }
    /// The state of `name`, interned when new; a new name that `bound` lacks is reported
    /// once, with where it came from (`from()`).
    template <class From>
    State& Intern(std::string_view name, const Bound& bound, From&& from) {
        if (auto it = m_index.find(name); it != m_index.end()) return m_states[it->second];
        if (!bound.contains(name)) Report(name, from);
        const size_t index = m_states.size();
        m_index.emplace(name, index);
        State& s = m_states.emplace_back();
        s.name = name;
        s.slot = index < m_slots ? static_cast<int>(index) : -1;
        return s;
    }
    /// The state of `name`; none, reported once with where it was asked for, when no binding
    /// or script ever named it.
    template <class From>
    const State* Known(std::string_view name, From&& from) const {
        if (auto it = m_index.find(name); it != m_index.end()) return &m_states[it->second];
        Report(name, from);
        return nullptr;
    }

    size_t size() const { return m_states.size(); }
    auto begin() { return m_states.begin(); }
    auto end() { return m_states.end(); }
    auto begin() const { return m_states.begin(); }
    auto end() const { return m_states.end(); }
    std::set<std::string, std::less<>> Names() const {
        std::set<std::string, std::less<>> out;
        for (const State& s : m_states)
            out.insert(s.name);
        return out;
    }

private:
    template <class From>
    void Report(std::string_view name, From& from) const {
        if (m_reported.contains(name)) return;
        m_reported.emplace(name);
        Log::Warning("input: no binding knows the " + std::string(m_kind) + " \"" +
                     std::string(name) + "\" (" + from() + ")");
    }

    std::string_view m_kind;
    size_t m_slots;
    std::vector<State> m_states; // in the order of interning
    std::map<std::string, size_t, std::less<>> m_index;
    mutable std::set<std::string, std::less<>> m_reported;
};

} // namespace sl
