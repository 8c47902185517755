#pragma once
// A live scene with a physics world stepped by hand, and helpers to build bodies and colliders.

#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/TilemapCollider2D.h"
#include "platform/scene/Scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sl::test {

inline constexpr float kStep = 1.0f / 60.0f;
inline constexpr float kBlock = 32.0f;

class PhysicsTest : public testing::Test {
protected:
    Scene scene;
    PhysicsWorld world{scene, Settings()};

    static PhysicsSettings Settings() { return {}; }

    void Steps(int n) {
        for (int i = 0; i < n; ++i)
            world.FixedStep(kStep);
    }

    GameObject& Object(const std::string& name, Vec2 position, GameObject* parent = nullptr,
                       int layer = 0) {
        GameObject& o = scene.CreateObject(name, parent);
        o.SetLayer(layer);
        o.transform().SetPosition({position.x, position.y, 0});
        return o;
    }

    BoxCollider2D& Box(GameObject& o, Vec2 size = {kBlock, kBlock}, bool trigger = false) {
        auto& box = o.AddComponent<BoxCollider2D>();
        box.SetSize(size);
        box.SetIsTrigger(trigger);
        return box;
    }

    /// A dynamic body with one block-sized box.
    Rigidbody2D& Crate(const std::string& name, Vec2 position, int layer = 0) {
        GameObject& o = Object(name, position, nullptr, layer);
        Box(o);
        return o.AddComponent<Rigidbody2D>();
    }

    /// Tile ground from rows of characters (top row first), its lower-left corner at `origin`.
    TilemapCollider2D& Ground(std::vector<std::string> rows, Vec2 origin = {0, 0}, int layer = 8) {
        GameObject& o = Object("Ground", origin, nullptr, layer);
        auto& map = o.AddComponent<TilemapCollider2D>();
        map.SetRows(std::move(rows));
        return map;
    }
};

} // namespace sl::test
