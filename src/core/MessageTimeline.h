#pragma once
// Callbacks with a payload, each due a delay after it was added (scaled time since the scene
// was loaded), delivered oldest first when the owner calls Update.

#include "platform/time/Clock.h"

#include <functional>
#include <iterator>
#include <list>
#include <utility>

namespace sl {

template <class T>
using DelegateMsg = std::function<void(T)>;

template <class T>
class MessageTimeline {
public:
    struct Message {
        T m_data;
        float m_time; // due time, on the since-level-load clock
        DelegateMsg<T> m_callback;
    };

    MessageTimeline() = default;

    void Add(T data, float delay, DelegateMsg<T> callback) {
        m_messages.push_front(
            Message{std::move(data), Time::timeSinceLevelLoad() + delay, std::move(callback)});
    }

    /// Delivers every due record once, oldest first, and drops it. A record added by a
    /// callback is picked up in this walk if it is already due, else in a later Update. An
    /// Update called from inside a callback does nothing.
    void Update() {
        if (m_delivering) return;
        m_delivering = true;
        struct Reset {
            bool& flag;
            ~Reset() { flag = false; }
        } reset{m_delivering};
        auto next = m_messages.end(); // the record after the one being looked at
        while (next != m_messages.begin()) {
            const auto current = std::prev(next);
            if (current->m_time > Time::timeSinceLevelLoad()) {
                next = current;
                continue;
            }
            // Taken out before the call, so that nothing the callback does can deliver it
            // again; `next` stays valid since list insertions invalidate no iterator.
            std::list<Message> due;
            due.splice(due.begin(), m_messages, current);
            Message& record = due.front();
            if (record.m_callback) record.m_callback(std::move(record.m_data));
        }
    }

    int Count() const { return static_cast<int>(m_messages.size()); }

private:
    std::list<Message> m_messages; // newest first
    bool m_delivering = false;
};

} // namespace sl
