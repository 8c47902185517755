#include "player/PlayerFixture.h"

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

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace sl::test {

namespace {

std::unique_ptr<AudioDevice> Loopback() {
    // The committed OpenAL settings keep the mix independent of the machine.
    const char* dir = SL_FIXTURES_DIR "/audio";
    setenv("ALSOFT_CONF", SL_FIXTURES_DIR "/audio/alsoft.conf", 1);
    setenv("XDG_CONFIG_HOME", dir, 1);
    setenv("XDG_CONFIG_DIRS", dir, 1);
    setenv("ALSOFT_DRIVERS", "null", 1);
    setenv("ALSOFT_LOGLEVEL", "0", 1);
    std::string error;
    auto device = AudioDevice::OpenLoopback(48000, &error);
    if (!device) throw std::runtime_error(error);
    return device;
}

} // namespace

TraceLines::TraceLines() {
    char name[] = "/tmp/sl_player_traceXXXXXX";
    const int fd = mkstemp(name);
    if (fd >= 0) close(fd);
    m_path = name;
    if (!Trace::Open(m_path)) throw std::runtime_error("cannot open " + m_path);
}

TraceLines::~TraceLines() {
    Trace::Close();
    std::remove(m_path.c_str());
}

std::vector<std::string> TraceLines::Of(const std::string& event, const std::string& text) {
    Trace::Close(); // flushes; reopening starts the file afresh
    {
        std::ifstream in(m_path);
        for (std::string line; std::getline(in, line);)
            m_lines.push_back(line);
    }
    Trace::Open(m_path);
    std::vector<std::string> out;
    const std::string tag = "\"event\":\"" + event + "\"";
    for (const std::string& line : m_lines)
        if (line.find(tag) != std::string::npos && line.find(text) != std::string::npos)
            out.push_back(line);
    return out;
}

PlayerScene::PlayerScene() {
    // Every class known before the scene sizes its per-class registries: a class first seen
    // while the frame loop walks a registry would move the registries under it.
    RegisterCoreTypes();
    RegisterAudioTypes();
    RegisterBodyTypes();
    RegisterPlayerTypes();
    scene.Registry(AudioSource::StaticType());
    scene.Registry(Splash::StaticType());
    // Every test starts in the fixture project's empty scene "Start", so that a death can
    // reload it by name and a win can load "Next".
    engine.SetProject(
        std::make_shared<const Project>(Project::Load(SL_FIXTURES_DIR "/player/project")));
    std::string error;
    if (!engine.LoadScene("Start", &error)) throw std::runtime_error(error);
    Random::Seed(1);
    HUD::ResetClassState();
    SystemAudio::ResetClassState();
    engine.AddModule(world);
    engine.AddModule(input);
    audioModule = std::make_unique<AudioModule>(engine, Loopback());
    Scene::SetMessageObserver([this](const GameObject&, std::string_view name, const MsgArg& arg) {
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
    Scene::SetMessageObserver({});
    HUD::ResetClassState();
    SystemAudio::ResetClassState();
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

void PlayerScene::Frames(int n, double dt) {
    for (int i = 0; i < n; ++i, ++m_frame)
        engine.RunFrame(dt);
}

void PlayerScene::Down(const std::string& button) {
    input.QueueScript({{0, InputEvent::Kind::ButtonDown, button, 0, false}});
}

void PlayerScene::Up(const std::string& button) {
    input.QueueScript({{0, InputEvent::Kind::ButtonUp, button, 0, false}});
}

void PlayerScene::Axis(const std::string& axis, float value) {
    input.QueueScript({{0, InputEvent::Kind::Axis, axis, value, false}});
}

void PlayerScene::Key(const std::string& key, bool down) {
    input.QueueScript(
        {{0, down ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp, key, 0, false}});
}

} // namespace sl::test
