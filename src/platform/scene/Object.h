#pragma once
// The identity of every scene object and component, and Ref<T>: a non-owning handle that reads
// as absent once its target has been destroyed (from the end of that frame on).

#include <compare>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>

namespace sl {

struct ObjectId {
    uint32_t index = 0; // 0 is the empty id
    uint32_t generation = 0;
    constexpr auto operator<=>(const ObjectId&) const = default;
    constexpr bool IsEmpty() const { return index == 0; }
};

/// Base of GameObject and Component: registers itself in the object table for its lifetime.
class Object {
public:
    Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    ObjectId Id() const { return m_id; }
    /// Destruction was requested; the object goes away at the end of the frame.
    bool IsDestroyPending() const { return m_destroyPending; }

    /// The live object behind an id, or nullptr once it has been destroyed.
    static Object* Lookup(ObjectId id);

protected:
    void MarkDestroyPending() { m_destroyPending = true; }

private:
    ObjectId m_id;
    bool m_destroyPending = false;
};

/// The object table (ids to live objects) belongs to one thread at a time, the one that first
/// used it. To build objects on another thread, the owner lends the table for a scope
/// (`ObjectTableLoan`) and touches no object until it ends; the other thread holds an
/// `ObjectTableClaim` while it builds. Debug builds abort, naming the fault, on a use of the
/// table from a thread that does not own it.
class ObjectTableLoan {
public:
    ObjectTableLoan();  // the calling thread must own the table
    ~ObjectTableLoan(); // takes it back: the borrower's claim must have ended
    ObjectTableLoan(const ObjectTableLoan&) = delete;
    ObjectTableLoan& operator=(const ObjectTableLoan&) = delete;
};

class ObjectTableClaim {
public:
    ObjectTableClaim(); // the table must be lent
    ~ObjectTableClaim();
    ObjectTableClaim(const ObjectTableClaim&) = delete;
    ObjectTableClaim& operator=(const ObjectTableClaim&) = delete;
};

template <class T>
class Ref {
public:
    constexpr Ref() = default;
    constexpr Ref(std::nullptr_t) {}
    Ref(T* target) : m_id(target ? static_cast<const Object*>(target)->Id() : ObjectId{}) {}
    Ref(T& target) : m_id(static_cast<const Object&>(target).Id()) {}
    template <class U>
    requires std::convertible_to<U*, T*> &&(!std::same_as<U, T>)Ref(const Ref<U>& other)
        : Ref(other.Get()) {
        if (!other.Get()) m_id = other.Id();
    }

    /// The target, or nullptr when the handle is empty or its target was destroyed.
    T* Get() const {
        if (m_id.IsEmpty()) return nullptr;
        return static_cast<T*>(Object::Lookup(m_id));
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    /// True only for a handle that was never set (or reset); a destroyed target is not empty.
    bool IsEmpty() const { return m_id.IsEmpty(); }
    ObjectId Id() const { return m_id; }
    void Reset() { m_id = {}; }

    /// The target as U when it is one, else an empty handle.
    template <class U>
    Ref<U> As() const {
        return Ref<U>(dynamic_cast<U*>(Get()));
    }

    friend bool operator==(const Ref& a, const Ref& b) { return a.m_id == b.m_id; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return !a; }
    friend auto operator<=>(const Ref& a, const Ref& b) { return a.m_id <=> b.m_id; }

private:
    ObjectId m_id;
};

} // namespace sl

template <class T>
struct std::hash<sl::Ref<T>> {
    size_t operator()(const sl::Ref<T>& r) const noexcept {
        return std::hash<uint64_t>{}((uint64_t{r.Id().generation} << 32u) | r.Id().index);
    }
};
