#pragma once
// The engine services that serve one scene (its physics world, its clock, its input...), one
// per class. A component reaches its own engine's services through the scene it lives in, so
// two engines in one process never reach each other's.

#include <utility>
#include <vector>

namespace sl {

class Services {
public:
    template <class T>
    T* Get() const {
        for (const auto& [key, service] : m_entries)
            if (key == Key<T>()) return static_cast<T*>(service);
        return nullptr;
    }
    /// Serves the scene with `service`, in place of any other of its class.
    template <class T>
    void Set(T* service) {
        Withdraw(Get<T>());
        if (service) m_entries.emplace_back(Key<T>(), service);
    }
    /// Ends `service`'s serving; nothing when another of its class serves.
    template <class T>
    void Withdraw(const T* service) {
        std::erase_if(m_entries,
                      [&](const Entry& e) { return e.first == Key<T>() && e.second == service; });
    }

private:
    using Entry = std::pair<const void*, void*>;
    // One address per class, the same in every file.
    template <class T>
    static const void* Key() {
        static const char key = 0;
        return &key;
    }

    std::vector<Entry> m_entries;
};

} // namespace sl
