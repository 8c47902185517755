#include "player/PlayerFixture.h"
#include "extras/GameTypes.h"

#include "audio/AudioTypes.h"
#include "body/BodyBlock.h"
#include "body/BodyTypes.h"
#include "body/HUD.h"
#include "core/CoreTypes.h"
#include "platform/app/Random.h"
#include "platform/app/Trace.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioListener.h"
#include "platform/data/Project.h"
#include "player/PlayerTypes.h"
#include "player/Splash.h"

#include <stdexcept>

namespace sl::test {

PlayerScene::PlayerScene() {
    // Every class known before the scene sizes its per-class registries: a class first seen
    // while the frame loop walks a registry would move the registries under it.
    RegisterGameTypes();
    scene.Registry(AudioSource::StaticType());
    scene.Registry(Splash::StaticType());
    // Every test starts in the fixture project's empty scene "Start", so that a death can
    // reload it by name and a win can load "Next".
    engine.SetProject(
        std::make_shared<const Project>(Project::Load(SL_FIXTURES_DIR "/player/project")));
    std::string error;
    if (!engine.LoadScene("Start", &error)) throw std::runtime_error(error);
    Random::Seed(1);
    scene.SetMessageObserver([this](const GameObject&, std::string_view name, const MsgArg& arg) {
        const std::string text = DescribeArg(arg);
        messages.push_back(std::string(name) + (text.empty() ? "" : "(" + text + ")"));
    });
    scene.CreateObject("Listener").AddComponent<AudioListener>();
    scene.CreateObject("SystemAudio").AddComponent<SystemAudio>().m_noDuplicateTime = 0;

    playerObject = &scene.CreateObject("Player");
    playerObject->SetLayer(9);
    rigid = &playerObject->AddComponent<Rigidbody2D>();
    rigid->SetConstraints(kFreezeRotation);
    mover = &playerObject->AddComponent<CharacterMovement>();
    mover->m_groundDetectDistance = 30; // reaches the ground below the legs

    GameObject& rootObject = scene.CreateObject("Root", playerObject);
    rootObject.SetLayer(9);
    rootBlock = &rootObject.AddComponent<BodyBlock>();
    rootBlock->m_size = {32, 32};
    auto& blockCollider = rootObject.AddComponent<BoxCollider2D>();
    blockCollider.SetSize({32, 32});
    blockCollider.SetFriction(0);
    GameObject& bodyObject = scene.CreateObject("Body", playerObject);
    body = &bodyObject.AddComponent<BodyBlockManager>();
    body->m_rootBlock = rootBlock;

    feet = &scene.CreateObject("Feet", playerObject);
    feet->SetLayer(9);
    auto& legs = feet->AddComponent<BoxCollider2D>();
    legs.SetSize({8, 16});
    legs.SetOffset({0, -24});
    legs.SetFriction(0);
    feetCrouch = &scene.CreateObject("FeetCrouch", playerObject);
    feetCrouch->SetActive(false);
    // Last, so that its creation handler finds the mover and the body, as in a loaded level.
    player = &playerObject->AddComponent<Player>();
    player->m_feet = feet;
    player->m_feetCrouch = feetCrouch;
}

PlayerScene::~PlayerScene() {
    scene.SetMessageObserver({});
}

void PlayerScene::PlaceCharacter(Vec2 position) {
    playerObject->transform().SetPosition(Vec3(position, 0));
    rigid->SetVelocity({});
}

GameObject& PlayerScene::Ground(Vec2 centre, Vec2 size) {
    GameObject& o = scene.CreateObject("Ground");
    o.SetLayer(8);
    o.transform().SetPosition(Vec3(centre, 0));
    o.AddComponent<BoxCollider2D>().SetSize(size);
    return o;
}

AudioCue& PlayerScene::MakeCue(const std::string& name, float seconds) {
    AudioCue& cue = scene.CreateObject(name).AddComponent<AudioCue>();
    AudioCue::Clip clip;
    const auto samples = static_cast<size_t>(48000 * seconds);
    clip.m_sound =
        std::make_shared<const AudioClip>(name, 48000, 1, std::vector<float>(samples, 0.1f));
    cue.m_sounds.push_back(std::move(clip));
    cue.UpdateWeights();
    return cue;
}

} // namespace sl::test
