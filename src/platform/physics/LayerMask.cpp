/*
 * Looks layers up by name or number in the settings of the current physics world, or in default
 * settings without one.
 */
#include "platform/physics/LayerMask.h"

#include "platform/physics/PhysicsWorld.h"

namespace sl {
namespace {
const PhysicsSettings& Settings() {
    // Static, so the returned reference stays valid after the call.
    static const PhysicsSettings defaults;
    const PhysicsWorld* world = PhysicsWorld::Current();
    return world ? world->Settings() : defaults;
}
} // namespace

int LayerMask::NameToLayer(std::string_view name) {
    return Settings().FindLayer(name);
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= PhysicsSettings::kLayerCount) return {};
    return Settings().layerNames[static_cast<size_t>(layer)];
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    uint32_t mask = 0;
    // Layers 0 and 3 give 1 | 8 = 9; repeating a name changes nothing.
    for (std::string_view name : names)
        if (const int layer = NameToLayer(name); layer >= 0) mask |= 1u << layer;
    return static_cast<int>(mask);
}

} // namespace sl
