/*
 * Finds layers by name and reads or edits the symmetric collision matrix, and supplies the
 * defaults for both tables. A layer number outside 0 to 31 makes a read answer false and a write
 * do nothing, which also keeps the bit shifts in range.
 */
#include "platform/physics/PhysicsSettings.h"

namespace sl {
namespace {
bool ValidLayer(int layer) {
    return layer >= 0 && layer < PhysicsSettings::kLayerCount;
}
} // namespace

int PhysicsSettings::FindLayer(std::string_view name) const {
    // Unnamed layers hold empty strings; without this test an empty name would find the first of
    // them, layer 13 by default.
    if (name.empty()) return -1;
    for (int i = 0; i < kLayerCount; ++i)
        if (layerNames[static_cast<size_t>(i)] == name) return i;
    return -1;
}

bool PhysicsSettings::LayersCollide(int a, int b) const {
    if (!ValidLayer(a) || !ValidLayer(b)) return false;
    return (collisionMatrix[static_cast<size_t>(a)] >> b) & 1u;
}

void PhysicsSettings::SetLayersCollide(int a, int b, bool collide) {
    if (!ValidLayer(a) || !ValidLayer(b)) return;
    // Layers 8 and 9 with `collide` false: bit 9 of row 8 is cleared, then bit 8 of row 9.
    auto set = [collide](uint32_t& row, int bit) {
        const uint32_t mask = 1u << bit;
        row = collide ? (row | mask) : (row & ~mask);
    };
    set(collisionMatrix[static_cast<size_t>(a)], b);
    set(collisionMatrix[static_cast<size_t>(b)], a);
}

std::array<std::string, PhysicsSettings::kLayerCount> PhysicsSettings::DefaultLayerNames() {
    return {"Default",   "TransparentFX", "Ignore Raycast", "Builtin3", "Water",
            "GUI",       "Builtin6",      "Builtin7",       "Ground",   "Player",
            "Carryable", "Trigger",       "NoPause"};
}

std::array<uint32_t, PhysicsSettings::kLayerCount> PhysicsSettings::AllCollide() {
    std::array<uint32_t, kLayerCount> rows{};
    rows.fill(0xFFFFFFFFu);
    return rows;
}

} // namespace sl
