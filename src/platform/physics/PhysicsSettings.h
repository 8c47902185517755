#pragma once
// The physics settings of a project: gravity, solver iterations, the names of the 32 object
// layers and which layers collide. The project loader fills one; tests build their own.

#include "platform/math/Vec.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace sl {

struct PhysicsSettings {
    static constexpr int kLayerCount = 32;
    /// World units per metre; Box2D sees metres, everything else world units.
    static constexpr float kUnitsPerMetre = 32.0f;

    /// In world units per second squared.
    Vec2 gravity{0.0f, -9.81f * kUnitsPerMetre};
    int velocityIterations = 8;
    int positionIterations = 3;
    /// Whether overlap and cast queries report trigger colliders.
    bool queriesHitTriggers = true;
    std::array<std::string, kLayerCount> layerNames = DefaultLayerNames();
    /// Row i has bit j set when layer i collides with layer j. All layers collide by default.
    std::array<uint32_t, kLayerCount> collisionMatrix = AllCollide();

    /// The layer with that name, or -1; an empty name finds nothing.
    int FindLayer(std::string_view name) const;
    bool LayersCollide(int a, int b) const;
    /// Sets both entries (a, b) and (b, a).
    void SetLayersCollide(int a, int b, bool collide);

    static std::array<std::string, kLayerCount> DefaultLayerNames();
    static std::array<uint32_t, kLayerCount> AllCollide();
};

} // namespace sl
