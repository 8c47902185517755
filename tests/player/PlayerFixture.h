#pragma once
// A running engine with real physics, the input layer driven by script, the audio system on a
// loopback device, a record of bridge notifications, sounds and by-name messages, and a player
// character built as a level builds it: a "Player" root with a rigid body, `CharacterMovement`
// and `Player`, legs ("Feet") and crouched legs, and a one-block body beneath it.
//
// The character's geometry: the root sits at the centre of its root block (32 x 32); the legs
// hang below it as a narrow "Feet" collider, so a standing character's root is 32 above the
// ground and a crouching one's 16.

#include "audio/SystemAudio.h"
#include "body/BodyBlockManager.h"
#include "platform/app/Engine.h"
#include "platform/audio/AudioModule.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "player/CharacterMovement.h"
#include "player/Player.h"

#include <gtest/gtest.h>

#include "support/SimulatedGame.h"

#include <memory>
#include <string>
#include <vector>

namespace sl::test {

class PlayerScene : public testing::Test, protected SimulatedGame {
protected:
    PlayerScene();
    ~PlayerScene() override;

    /// A static box of the Ground layer.
    GameObject& Ground(Vec2 centre, Vec2 size);
    /// A cue of that name with one clip of `seconds`.
    AudioCue& MakeCue(const std::string& name, float seconds = 0.01f);
    /// Puts the standing character's root at `position` and resets its velocity.
    void PlaceCharacter(Vec2 position);

    /// "name(arg)" of every by-name message delivered, "name" without an argument.
    std::vector<std::string> messages;

    GameObject* playerObject = nullptr;
    Rigidbody2D* rigid = nullptr;
    CharacterMovement* mover = nullptr;
    Player* player = nullptr;
    GameObject* feet = nullptr;
    GameObject* feetCrouch = nullptr;
    BodyBlockManager* body = nullptr;
    BodyBlock* rootBlock = nullptr;
};

} // namespace sl::test
