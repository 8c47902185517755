#include "platform/scene/Object.h"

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

ObjectTable& Table() {
    static ObjectTable table;
    return table;
}

} // namespace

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
