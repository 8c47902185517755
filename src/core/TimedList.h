#pragma once
// A set of items, each with its own remaining lifetime in seconds, counted down by the owner
// once per frame with the smoothed frame time. A lifetime of 0 or below never runs out.

#include "platform/time/Clock.h"

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace sl {

template <class T>
class TimedList {
public:
    TimedList() = default;

    /// Stores `source` without a lifetime (it stays until removed).
    void Add(const T& source) { Add(source, 0.0f); }
    /// Stores `source` with lifetime `time`, replacing any lifetime it had.
    void Add(const T& source, float time) {
        m_list[source] = time;
        RefreshKeys();
    }
    /// Adds `time` to the lifetime of a stored item, or stores a new one with `time`.
    void AddAdditive(const T& source, float time) {
        if (auto it = m_list.find(source); it != m_list.end()) {
            it->second += time;
            return;
        }
        Add(source, time);
    }
    bool Remove(const T& source) {
        if (m_list.erase(source) == 0) return false;
        RefreshKeys();
        return true;
    }
    bool Empty() const { return m_list.empty(); }
    void Clear() {
        m_list.clear();
        m_keys = std::make_shared<const std::vector<T>>();
    }
    int Count() const { return static_cast<int>(m_list.size()); }
    bool Contains(const T& source) const { return m_list.count(source) != 0; }
    std::map<T, float>& GetList() { return m_list; }
    const std::map<T, float>& GetList() const { return m_list; }

    /// Counts down once; true while items remain.
    bool Update() {
        CountDown(nullptr);
        return !Empty();
    }
    /// Counts down once; true when an item expired in this call.
    bool UpdateReturnModified() { return CountDown(nullptr); }
    /// Counts down once; `removed` is reset, then holds the items that expired in this call
    /// (in walk order), if any. True while items remain.
    bool Update(std::optional<std::vector<T>>& removed) {
        removed.reset();
        CountDown(&removed);
        return !Empty();
    }

private:
    void RefreshKeys() {
        auto keys = std::make_shared<std::vector<T>>();
        keys->reserve(m_list.size());
        for (const auto& entry : m_list)
            keys->push_back(entry.first);
        m_keys = std::move(keys);
    }

    bool CountDown(std::optional<std::vector<T>>* removed) {
        // The walk keeps the key copy it started with; expiries replace m_keys, not this one.
        const std::shared_ptr<const std::vector<T>> keys = m_keys;
        bool expired = false;
        for (const T& key : *keys) {
            const auto it = m_list.find(key);
            if (it == m_list.end() || it->second <= 0.0f) continue;
            const float left = it->second - Time::smoothDeltaTime();
            if (left > 0.0f) {
                it->second = left;
                continue;
            }
            m_list.erase(it);
            RefreshKeys();
            expired = true;
            if (removed) {
                if (!*removed) removed->emplace();
                (*removed)->push_back(key);
            }
        }
        return expired;
    }

    std::map<T, float> m_list;
    std::shared_ptr<const std::vector<T>> m_keys = std::make_shared<const std::vector<T>>();
};

} // namespace sl
