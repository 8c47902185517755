#pragma once
// A body of blocks built in code for the benchmarks: each block with its collider, sprite and
// corner objects, grown as a snake eight blocks wide.

#include "body/BodyBlockManager.h"
#include "platform/app/Engine.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Scene.h"

namespace sl::bench {

inline constexpr float kBlock = 32;

inline BodyBlock& MakeBlock(Scene& scene, GameObject* parent) {
    GameObject& o = scene.CreateObject("Block", parent);
    o.SetLayer(9);
    auto& block = o.AddComponent<BodyBlock>();
    block.m_size = {kBlock, kBlock};
    o.AddComponent<BoxCollider2D>().SetSize({kBlock, kBlock});
    scene.CreateObject("Sprite", &o).AddComponent<SpriteRenderer>();
    block.m_cornerTopLeft = &scene.CreateObject("TL", &o);
    block.m_cornerTopRight = &scene.CreateObject("TR", &o);
    block.m_cornerBottomLeft = &scene.CreateObject("BL", &o);
    block.m_cornerBottomRight = &scene.CreateObject("BR", &o);
    return block;
}

/// An engine in scope with its physics, and an inert scene that holds the body's block
/// template.
struct BodyScene {
    Engine engine;
    Engine::Scope scope{engine};
    Scene& scene = engine.GetScene();
    PhysicsWorld world{scene};
    Scene templates{Scene::Kind::Inert};
    BodyBlockManager* body = nullptr;

    BodyScene() { engine.AddModule(world); }

    /// A "Player" with a rigid body, and under it the body: its root block, its block template
    /// and room for `maxBlocks`. Returns the player's rigid body.
    Rigidbody2D& AddPlayer(int maxBlocks) {
        GameObject& player = scene.CreateObject("Player");
        player.SetLayer(9);
        Rigidbody2D& rigid = player.AddComponent<Rigidbody2D>();
        body = &scene.CreateObject("Body", &player).AddComponent<BodyBlockManager>();
        body->m_rootBlock = &MakeBlock(scene, &player);
        body->m_blockTemplate = &MakeBlock(templates, nullptr);
        body->m_maxBlocks = maxBlocks;
        return rigid;
    }
};

/// Grows `body` to `blocks` blocks: rows of eight, turning up at each row's end.
inline void GrowSnake(BodyBlockManager& body, int blocks) {
    using D = eBlockDirection;
    for (int i = 1; i < blocks; ++i)
        body.Expand(i % 8 == 0 ? D::Up : (i / 8) % 2 == 0 ? D::Right : D::Left);
}

} // namespace sl::bench
