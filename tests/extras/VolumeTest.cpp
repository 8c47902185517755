// The volumes reach the rendered audio: the keyboard's - and + step the sound volume, and the
// pause overlay's music and sound lines step theirs through SystemAudio's per-type volumes
// (heard at once: the music goes on through the pause, the sounds here play on the NoPause
// layer, which the pause leaves running).

#include "extras/ExtrasFixture.h"

#include "audio/AudioCue.h"
#include "audio/SystemAudio.h"
#include "core/eLayers.h"
#include "extras/VolumeOverlay.h"
#include "platform/app/Application.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Canvas.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextLabel.h"
#include "platform/render/TextWidth.h"
#include "platform/save/SaveFile.h"
#include "platform/save/SaveStore.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace sl::test {
namespace {

struct VolumeCase {
    const char* name;
    int type; // AudioCue::eAudioType
    void (*change)(ExtrasScene&);
    float ratio; // the level after the change over the level before
};

class VolumeBy : public ExtrasScene, public testing::WithParamInterface<VolumeCase> {};

// Presses each button in turn, a frame apart so that each one goes down anew.
void PressEach(ExtrasScene& s, std::initializer_list<const char*> buttons) {
    for (const char* b : buttons) {
        s.Press(b);
        s.Frames(2);
    }
}

TEST_P(VolumeBy, ScalesWhatTheLoopbackRenders) {
    const VolumeCase& c = GetParam();
    AudioCue& cue = engine.GetScene().CreateObject("Tone").AddComponent<AudioCue>();
    std::vector<float> samples(48000 * 20);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = (i / 24) % 2 == 0 ? 0.5f : -0.5f; // a 1 kHz square
    AudioCue::Clip clip;
    clip.m_sound = std::make_shared<const AudioClip>("tone", 48000, 1, std::move(samples));
    cue.m_sounds.push_back(std::move(clip));
    cue.m_type = c.type;
    cue.UpdateWeights();
    const Ref<AudioSource> source = c.type == AudioCue::Music
                                        ? SystemAudio::PlayMusic(Ref<AudioCue>(&cue), 0)
                                        : SystemAudio::Play(Ref<AudioCue>(&cue));
    ASSERT_TRUE(source);
    // A pause stops the sounds of the paused layers (a disabled source stops); the music it
    // keeps going by itself.
    if (c.type != AudioCue::Music) source->gameObject().SetLayer(eNoPause);
    AudioDevice& device = *modules.audio.Device();
    Frames(10);
    device.SetCapture(true);
    Frames(10);
    const float before = LeftRms(device.TakeCaptured(), 0);
    ASSERT_GT(before, 0.05f) << "the tone sounds";

    c.change(*this);
    Frames(5); // past any smoothing of the gain
    device.SetCapture(true);
    (void)device.TakeCaptured();
    Frames(10);
    const float after = LeftRms(device.TakeCaptured(), 0);
    EXPECT_NEAR(after / before, c.ratio, 0.02) << "before " << before << ", after " << after;
}

INSTANTIATE_TEST_SUITE_P(
    Changes, VolumeBy,
    testing::Values(
        VolumeCase{"MinusKey", AudioCue::Sound, [](ExtrasScene& s) { s.PressKey("Minus"); }, 0.9f},
        VolumeCase{"MinusThenPlusKeys", AudioCue::Sound,
                   [](ExtrasScene& s) {
                       for (const char* k : {"Minus", "KeypadMinus", "Minus", "Equals"}) {
                           s.PressKey(k);
                           s.Frames(2);
                       }
                   },
                   0.8f},
        VolumeCase{"OverlaySound", AudioCue::Sound,
                   [](ExtrasScene& s) {
                       PressEach(s, {"Pause", "ExpandDown", "ExpandDown", "ExpandDown",
                                     "ExpandLeft", "ExpandLeft", "ExpandLeft"});
                   },
                   0.7f},
        VolumeCase{"OverlayMusic", AudioCue::Music,
                   [](ExtrasScene& s) {
                       PressEach(s, {"Pause", "ExpandDown", "ExpandDown", "ExpandLeft",
                                     "ExpandLeft", "ExpandLeft", "ExpandLeft", "ExpandLeft"});
                   },
                   0.5f},
        VolumeCase{"OverlayMusicLeavesSound", AudioCue::Sound,
                   [](ExtrasScene& s) {
                       PressEach(s, {"Pause", "ExpandDown", "ExpandDown", "ExpandLeft"});
                   },
                   1.0f},
        VolumeCase{"OffAndBackUp", AudioCue::Sound,
                   [](ExtrasScene& s) {
                       for (int i = 0; i < 10; ++i) {
                           s.PressKey("Minus");
                           s.Frames(2);
                       }
                       EXPECT_EQ(SystemAudio::GetVolume(AudioCue::Sound), 0.001f);
                       for (int i = 0; i < 5; ++i) {
                           s.PressKey("Equals");
                           s.Frames(2);
                       }
                   },
                   0.5f}),
    [](const testing::TestParamInfo<VolumeCase>& i) { return std::string(i.param.name); });

// Every start plays the project's mix (its audio template: music at half, sounds at full)
// until the player sets a volume: without a save, with a new one, with one another change
// wrote, and with an old file that lacks the field.
struct StartCase {
    const char* name;
    bool kept; // a save folder, or --no-save
    void (*prepare)(TempTree& folder);
    float music, sound; // the volumes the game starts at
};

void PrintTo(const StartCase& c, std::ostream* os) {
    *os << c.name;
}

class VolumesAtStart : public ExtrasScene, public testing::WithParamInterface<StartCase> {
public:
    VolumesAtStart() : ExtrasScene(SL_SOURCE_DIR, "Title") {}
    TempTree folder;
    std::optional<SaveStore> store;
};

TEST_P(VolumesAtStart, AreTheProjectsMixUntilThePlayerSetsOne) {
    const StartCase& c = GetParam();
    c.prepare(folder);
    if (c.kept) store.emplace(engine, folder.Dir());
    Frames(2);
    EXPECT_FLOAT_EQ(SystemAudio::GetVolume(AudioCue::Music), c.music);
    EXPECT_FLOAT_EQ(SystemAudio::GetVolume(AudioCue::Sound), c.sound);
}

void Nothing(TempTree&) {}
void AnotherSetting(TempTree& folder) {
    SaveData d;
    d.settings.touchButtons = TouchButtons::Always;
    ASSERT_TRUE(SaveFile(folder.Dir()).Store(d));
}
void OldFile(TempTree& folder) {
    folder.Write("save.json", R"({"version": 1, "levels": {}, "settings": {"soundVolume": 0.8}})");
}
void ChosenMusic(TempTree& folder) {
    folder.Write("save.json", R"({"version": 1, "settings": {"musicVolume": 0.3}})");
}

INSTANTIATE_TEST_SUITE_P(
    Starts, VolumesAtStart,
    testing::Values(StartCase{"NoSave", false, Nothing, 0.5f, 1},
                    StartCase{"NewSave", true, Nothing, 0.5f, 1},
                    StartCase{"SavedByAnotherSetting", true, AnotherSetting, 0.5f, 1},
                    StartCase{"OldFileWithoutTheField", true, OldFile, 0.5f, 0.8f},
                    StartCase{"MusicChosen", true, ChosenMusic, 0.3f, 1}),
    [](const testing::TestParamInfo<StartCase>& i) { return std::string(i.param.name); });

// The volume keys show the new level for a moment, while paused too.
class VolumeKeys : public ExtrasScene {};

TEST_F(VolumeKeys, ShowTheNewLevelForAMomentWhilePausedToo) {
    Press("VolumeDown");
    Frames(1);
    EXPECT_EQ(controls->VolumeShown(), "Sound 90%");
    Frames(static_cast<int>(VolumeOverlay::kSeconds * 60) + 5);
    EXPECT_EQ(controls->VolumeShown(), "");
    Press("Pause");
    Frames(2);
    Press("VolumeUp");
    Frames(1);
    EXPECT_EQ(controls->VolumeShown(), "Sound 100%");
    Frames(static_cast<int>(VolumeOverlay::kSeconds * 60) + 5);
    EXPECT_EQ(controls->VolumeShown(), "") << "real time goes on in the pause";
}

// In the game the line shows on the canvas under each level's hint, on a plate that holds it,
// so it reads over any art and never runs through the hint.
class VolumeKeysInTheGame : public ExtrasScene {
public:
    VolumeKeysInTheGame() : ExtrasScene(SL_SOURCE_DIR, "Walk") {}
    template <class T>
    const T* Named(const std::string& name) {
        for (const T* c : engine.GetScene().FindAll<T>())
            if (c->gameObject().Name() == name && c->gameObject().ActiveInHierarchy()) return c;
        return nullptr;
    }
};

TEST_F(VolumeKeysInTheGame, ShowOnAPlateUnderEveryLevelsHint) {
    constexpr float kLineSpacing = 1.25f; // a line's height for each pixel of size, at most
    for (const std::string& level : SceneManager::LevelNames()) {
        SCOPED_TRACE(level);
        Load(level);
        Press("VolumeDown");
        Frames(1);
        const TextLabel* line = Named<TextLabel>("VolumeOverlay");
        const SpriteRenderer* plate = Named<SpriteRenderer>("VolumePlate");
        ASSERT_TRUE(line && plate);
        ASSERT_EQ(line->Anchor(), TextAnchor::MiddleLeft);
        const float left = line->transform().Position().x;
        const float right = left + TextWidth(line->Text(), line->FontSize());
        EXPECT_GT(right, left) << "a font to measure with";
        const Vec3 at = plate->transform().Position(), size = plate->transform().LossyScale();
        EXPECT_LT(at.x - size.x / 2, left);
        EXPECT_GT(at.x + size.x / 2, right);
        EXPECT_GE(at.x - size.x / 2, -Canvas::kWidth / 2.0f);
        EXPECT_GE(size.y, line->FontSize() * kLineSpacing);
        // The last level has no hint.
        if (const TextLabel* hint = Named<TextLabel>("Hint")) {
            ASSERT_EQ(hint->Anchor(), TextAnchor::UpperCenter) << "it hangs from its position";
            const std::string& text = hint->Text();
            const auto lines = static_cast<float>(std::count(text.begin(), text.end(), '\n') + 1);
            const float bottom =
                hint->transform().Position().y - lines * hint->FontSize() * kLineSpacing;
            EXPECT_LT(at.y + size.y / 2, bottom);
        }
        Frames(static_cast<int>(VolumeOverlay::kSeconds * 60) + 5);
    }
}

} // namespace
} // namespace sl::test
