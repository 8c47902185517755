#include "platform/scene/Object.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

namespace sl {
namespace {

struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
};

// Slot 0 stays unused so that index 0 means "empty". Freed slots are reused with a new
// generation, so old handles to them never resolve again.
struct ObjectTable {
    std::vector<Slot> slots{1};
    std::vector<uint32_t> freeSlots;
    // No thread while lent and not yet claimed.
    std::atomic<std::thread::id> owner{std::this_thread::get_id()};

    ObjectId Add(Object* object) {
        uint32_t index = 0;
        if (!freeSlots.empty()) {
            index = freeSlots.back();
            freeSlots.pop_back();
        } else {
            index = static_cast<uint32_t>(slots.size());
            slots.emplace_back();
        }
        slots[index].object = object;
        return {index, slots[index].generation};
    }

    void Remove(ObjectId id) {
        Slot& slot = slots[id.index];
        slot.object = nullptr;
        ++slot.generation;
        freeSlots.push_back(id.index);
    }
};

[[noreturn]] void Fault(const char* what) {
    std::fprintf(stderr, "stretchling: object table: %s\n", what);
    std::abort();
}

ObjectTable& TableOfAnyThread() {
    static ObjectTable table;
    return table;
}

// The table, for its owning thread. The ownership check costs a thread-id read per use, so
// release builds leave it out.
ObjectTable& Table() {
    ObjectTable& table = TableOfAnyThread();
#ifndef NDEBUG
    if (table.owner.load(std::memory_order_relaxed) != std::this_thread::get_id())
        Fault("used from a thread that does not own it");
#endif
    return table;
}

// Moves ownership from `from` to `to`, or aborts naming `fault`.
void Hand(std::thread::id from, std::thread::id to, const char* fault) {
    ObjectTable& table = TableOfAnyThread();
    if (!table.owner.compare_exchange_strong(from, to, std::memory_order_acq_rel)) Fault(fault);
}

} // namespace

ObjectTableLoan::ObjectTableLoan() {
    Hand(std::this_thread::get_id(), {}, "lent by a thread that does not own it");
}

ObjectTableLoan::~ObjectTableLoan() {
    Hand({}, std::this_thread::get_id(), "taken back while another thread still holds it");
}

ObjectTableClaim::ObjectTableClaim() {
    Hand({}, std::this_thread::get_id(), "claimed while not lent");
}

ObjectTableClaim::~ObjectTableClaim() {
    Hand(std::this_thread::get_id(), {}, "claim ended by a thread that does not hold it");
}

Object::Object() : m_id(Table().Add(this)) {}

Object::~Object() {
    Table().Remove(m_id);
}

Object* Object::Lookup(ObjectId id) {
    const ObjectTable& table = Table();
    if (id.index >= table.slots.size()) return nullptr;
    const Slot& slot = table.slots[id.index];
    return slot.generation == id.generation ? slot.object : nullptr;
}

} // namespace sl
