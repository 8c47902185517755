#pragma once
// A running engine with real physics, the input layer driven by script, the audio system on a
// loopback device, and a player body built as a level builds it: a "Player" object with a
// rigid body, the manager beneath it, a root block, a block template, arms and cues.

#include "audio/SystemAudio.h"
#include "body/BodyBlockManager.h"
#include "platform/app/Engine.h"
#include "platform/audio/AudioModule.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

#include "support/SimulatedGame.h"

#include <memory>
#include <string>
#include <vector>

namespace sl::test {

inline constexpr float kBlock = 32.0f;

class BodyScene : public testing::Test, protected SimulatedGame {
protected:
    BodyScene();
    ~BodyScene() override;

    /// A sprite that tells itself apart by its name.
    static Sprite NamedSprite(const std::string& name);
    /// A static box of the Ground layer covering the cell at `cell` (in blocks from the root).
    GameObject& GroundAt(Vec2 cell, Vec2 cells = {1, 1});
    /// A loose carryable of `typeId` centred on `cell`, with a trigger and a sprite.
    Carryable& LooseCarryable(Vec2 cell, const std::string& typeId = "Cake");
    Vec2 CellCentre(Vec2 cell) const;
    /// The blocks of the chain from the root along m_next.
    std::vector<BodyBlock*> Chain() const;

    GameObject* player = nullptr;
    Rigidbody2D* playerBody = nullptr;
    BodyBlockManager* body = nullptr;
    BodyBlock* root = nullptr;
    Vec3 origin{0, 96, 0};

    /// A cue of that name with one short clip.
    AudioCue& MakeCue(const std::string& name);

private:
    BodyBlock& MakeBlock(Scene& in, const std::string& name, GameObject* parent);
    Rigidbody2D& MakeArm(const std::string& name, bool hinge);
};

} // namespace sl::test
