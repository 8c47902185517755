/*
 * Builds an engine with one scene loaded and lets a test drive it by hand. Input calls only queue
 * events; nothing in the game moves until Frames runs. Press and PressKey queue the down event at
 * once and leave the matching up event in m_release, which Frames hands over after its next frame.
 * Setup failures throw, since the constructor loads the scene.
 */
#include "extras/ExtrasFixture.h"

#include "support/PinnedAudio.h"

#include "audio/AudioTypes.h"
#include "audio/SystemAudio.h"
#include "body/BodyTypes.h"
#include "body/HUD.h"
#include "core/CoreTypes.h"
#include "core/SystemTime.h"
#include "extras/ExtrasTypes.h"
#include "platform/app/Random.h"
#include "platform/audio/AudioClipLibrary.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundFile.h"
#include "platform/data/Project.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Canvas.h"
#include "platform/render/SpriteLibrary.h"
#include "player/PlayerTypes.h"
#include "player/Splash.h"

#include <cmath>
#include <filesystem>
#include <stdexcept>

namespace sl::test {

ExtrasScene::ExtrasScene(const std::string& projectDir, const std::string& firstScene,
                         bool liveDevices)
    : project(std::make_shared<const Project>(Project::Load(projectDir))),
      modules(engine, project.get(), Bindings::Defaults(), liveDevices, PinnedLoopback()) {
    RegisterCoreTypes();
    RegisterAudioTypes();
    RegisterBodyTypes();
    RegisterPlayerTypes();
    RegisterExtrasTypes();
    engine.GetScene().Registry(AudioSource::StaticType());
    engine.GetScene().Registry(Splash::StaticType());
    // The path is compared as text: the same folder spelled another way counts as another project
    // and gets its own assets, not the tones.
    const bool fixture = projectDir == SL_FIXTURES_DIR "/player/project";
    engine.SetProject(project);
    Random::Seed(1);
    std::filesystem::create_directories(assets.Path("sfx"));
    for (auto [name, seconds] : {std::pair{"win", 1.0f}, {"lose", 0.5f}, {"door", 0.1f}}) {
        const SoundData tone{48000, 1,
                             std::vector<float>(static_cast<size_t>(48000 * seconds), 0.2f)};
        std::string error;
        if (!SoundFile::Write(assets.Path(std::string("sfx/") + name + ".wav"), tone,
                              SoundFileFormat::Wav, error))
            throw std::runtime_error(error);
    }
    // The library is static and outlives a fixture, so clips from an earlier test's folder are
    // dropped before the root changes.
    AudioClipLibrary::Clear();
    AudioClipLibrary::SetAssetRoot(fixture ? assets.Dir() : project->Dir() + "/assets");
    SpriteLibrary::SetRoot(project->Dir() + "/assets");
    Load(firstScene);
    controls = &LevelControls::Create(engine);
}

// Members go in reverse order of declaration: the modules, which were given a plain pointer to the
// project, before the project, and the engine after both.
ExtrasScene::~ExtrasScene() {}

LiveExtrasScene::LiveExtrasScene(const std::string& projectDir, const std::string& firstScene,
                                 int after)
    : ExtrasScene(projectDir, firstScene, true), press([this](int n) { Frames(n); }, after) {
    input.SetWindowSize(Canvas::kWidth, Canvas::kHeight);
}

void ExtrasScene::Load(const std::string& scene) {
    std::string error;
    if (!engine.LoadScene(scene, &error)) throw std::runtime_error(error);
}

void ExtrasScene::WalkIntoTheHazard() {
    Load("Hazard");
    Axis("Horizontal", 1);
    for (int frames = 0; !ThePlayer()->IsDead() && frames < 300; ++frames)
        Frames(1);
    // A failed ASSERT leaves only this function, with the walk still held; the calling test runs
    // on.
    ASSERT_TRUE(ThePlayer()->IsDead());
    Axis("Horizontal", 0);
}

void ExtrasScene::Frames(int n) {
    for (int i = 0; i < n; ++i) {
        // The frame comes before the release: after Press and Frames(2), frame 1 sees the button
        // down and frame 2 sees it up. Queued first, both would land in one frame.
        engine.RunFrame(kFrame);
        input.QueueScript(m_release);
        m_release.clear();
    }
}

void ExtrasScene::Press(const std::string& button) {
    input.QueueScript({{0, InputEvent::Kind::ButtonDown, button, 0, false}});
    m_release.push_back({0, InputEvent::Kind::ButtonUp, button, 0, false});
}

void ExtrasScene::Axis(const std::string& axis, float value) {
    input.QueueScript({{0, InputEvent::Kind::Axis, axis, value, false}});
}

void ExtrasScene::PressKey(const std::string& key) {
    input.QueueScript({{0, InputEvent::Kind::KeyDown, key, 0, false}});
    m_release.push_back({0, InputEvent::Kind::KeyUp, key, 0, false});
}

Rigidbody2D* ExtrasScene::PlayerBody() {
    Player* p = ThePlayer();
    return p ? p->gameObject().GetComponent<Rigidbody2D>() : nullptr;
}

float LeftRms(const std::vector<float>& stereo, size_t firstFrame) {
    double sum = 0;
    size_t n = 0;
    // Left samples sit at even indices. From frame 1 of left values 0, 0.3, 0.4 the result is
    // sqrt((0.09 + 0.16) / 2), about 0.354; a start past the end gives 0.
    for (size_t i = firstFrame * 2; i < stereo.size(); i += 2, ++n)
        sum += static_cast<double>(stereo[i]) * stereo[i];
    return n ? static_cast<float>(std::sqrt(sum / static_cast<double>(n))) : 0.0f;
}

} // namespace sl::test
