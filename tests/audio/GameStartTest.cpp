/*
 * Loads small scenes written to a temporary folder into an engine with a pinned loopback device,
 * and checks what the main system has the audio system play. A test opens the trace before it
 * loads the scene, runs some frames and closes the trace before it reads the file back. The result
 * is then judged twice: by the live state of the audio system and by the sound events in the
 * trace. The asset root is shared by the whole process, so the fixture points it at its folder and
 * puts it back afterwards.
 */
#include "audio/AudioFixture.h"
#include "audio/AudioTypes.h"
#include "core/CoreTypes.h"
#include "data/TempTree.h"
#include "extras/SystemMain.h"
#include "platform/app/Trace.h"
#include "platform/audio/AudioClipLibrary.h"
#include "platform/audio/SoundFile.h"

#include <gmock/gmock.h>

#include <fstream>

using namespace sl;
using sl::test::TempTree;
using testing::ElementsAre;
using testing::HasSubstr;

namespace {

// A first scene whose main system clones the audio system and starts music and ambience.
class GameStart : public testing::Test {
protected:
    // Declaration order matters here: the scope and the module are built on the engine, so they
    // come after it and are destroyed before it. The folder comes first and so outlasts them all.
    TempTree files;
    Engine engine;
    Engine::Scope scope{engine};
    AudioModule module{engine, sl::test::PinnedLoopback()};

    void SetUp() override {
        engine.AddModule(module);
        // The scenes name their components by type, so the types are registered before a test
        // loads one.
        RegisterCoreTypes();
        RegisterAudioTypes();
        TypeInfo::Register(SystemMain::StaticType());
        // The root is the temporary folder itself, so the cues name their clips without a
        // subfolder.
        AudioClipLibrary::SetAssetRoot(files.Dir());
        // One second of a constant level, long enough to be still playing after the few frames a
        // test runs.
        SoundData tone{48000, 1, std::vector<float>(48000, 0.3f)};
        std::string error;
        ASSERT_TRUE(SoundFile::Write(files.Path("theme.wav"), tone, SoundFileFormat::Wav, error));
        ASSERT_TRUE(SoundFile::Write(files.Path("wind.ogg"), tone, SoundFileFormat::Ogg, error));
        files.Write("audio.json", R"({"object": {"name": "SystemAudio",
            "components": [{"type": "SystemAudio", "m_noDuplicateTime": 0.1}]}})");
        files.Write("first.json", R"({"templates": {"Audio": "audio.json"}, "objects": [
            {"name": "Main Camera", "components": [{"type": "AudioListener"}]},
            {"name": "Theme", "id": "theme", "components": [{"type": "AudioCue", "m_type": 2,
              "m_sounds": [{"m_sound": "theme.wav", "m_loop": true}]}]},
            {"name": "Wind", "id": "wind", "components": [{"type": "AudioCue",
              "m_sounds": [{"m_sound": "wind.ogg"}]}]},
            {"name": "Main", "components": [{"type": "SystemMain", "m_systems": [{"ref": "Audio"}],
              "m_music": {"ref": "theme"}, "m_soundAmbient": {"ref": "wind"}}]}]})");
    }
    void TearDown() override { AudioClipLibrary::SetAssetRoot(SL_SOURCE_DIR "/assets"); }

    // Gives the trace lines of sound events. The quotes are part of the search, so a key such as
    // "m_sound" does not match. A file that cannot be opened gives an empty list.
    std::vector<std::string> SoundLines(const std::string& path) const {
        std::ifstream in(path);
        std::vector<std::string> out;
        for (std::string line; std::getline(in, line);)
            if (line.find("\"sound\"") != std::string::npos) out.push_back(line);
        return out;
    }
};

} // namespace

TEST_F(GameStart, TheMainSystemStartsMusicAndAmbienceAndTheTraceShowsThem) {
    const std::string trace = files.Path("trace.jsonl");
    // Opened ahead of the load, so that sounds started while the scene comes up are in the trace
    // too.
    ASSERT_TRUE(Trace::Open(trace));
    std::string error;
    ASSERT_TRUE(engine.LoadSceneFile(files.Path("first.json"), &error)) << error;
    for (int i = 0; i < 3; ++i)
        engine.RunFrame(1.0 / 60);
    Trace::Close();

    ASSERT_TRUE(SystemAudio::HasInstance());
    SystemAudio& audio = *SystemAudio::Get();
    // The clone of the audio template hangs under the object of the main system.
    EXPECT_EQ(audio.gameObject().Parent(), &SystemMain::Get()->gameObject());
    ASSERT_TRUE(audio.ActiveMusic());
    EXPECT_TRUE(audio.ActiveMusic()->IsPlaying());
    EXPECT_EQ(audio.ActiveMusic()->Clip()->Name(), "theme");
    // The size is asserted because the next line indexes the second record. The music was started
    // first and holds record 0, so the ambience is record 1.
    ASSERT_EQ(audio.ActiveAudio().size(), 2u);
    EXPECT_EQ(audio.ActiveAudio()[1]->source->Clip()->Name(), "wind");
    EXPECT_THAT(SoundLines(trace), ElementsAre(HasSubstr(R"("cue":"Theme","clip":"theme")"),
                                               HasSubstr(R"("cue":"Wind","clip":"wind")")));
}

// Two main systems name the same audio template and the same music, and the scene is then loaded a
// second time. That makes four requests to start the theme, of which one may be heard.
TEST_F(GameStart, TheMusicStartsOnceWithTwoMainSystemsAndAfterGoingBack) {
    files.Write("twice.json", R"({"templates": {"Audio": "audio.json"}, "objects": [
        {"name": "Main Camera", "components": [{"type": "AudioListener"}]},
        {"name": "Theme", "id": "theme", "components": [{"type": "AudioCue", "m_type": 2,
          "m_sounds": [{"m_sound": "theme.wav", "m_loop": true}]}]},
        {"name": "Main", "components": [{"type": "SystemMain", "m_systems": [{"ref": "Audio"}],
          "m_music": {"ref": "theme"}}]},
        {"name": "Main 2", "components": [{"type": "SystemMain", "m_systems": [{"ref": "Audio"}],
          "m_music": {"ref": "theme"}}]}]})");
    const std::string trace = files.Path("trace.jsonl");
    ASSERT_TRUE(Trace::Open(trace));
    std::string error;
    ASSERT_TRUE(engine.LoadSceneFile(files.Path("twice.json"), &error)) << error;
    engine.RunFrame(1.0 / 60);
    ASSERT_TRUE(engine.LoadSceneFile(files.Path("twice.json"), &error)) << error;
    // Ten frames are about 0.167 s, longer than the 0.1 s of m_noDuplicateTime in audio.json.
    for (int i = 0; i < 10; ++i)
        engine.RunFrame(1.0 / 60);
    Trace::Close();

    // A single trace spans both loads, so one line means that neither the second main system nor
    // the second load started the theme again.
    EXPECT_EQ(SoundLines(trace).size(), 1u);
    EXPECT_EQ(engine.GetScene().FindAll<SystemAudio>().size(), 1u);
    const SystemAudio& audio = *SystemAudio::Get();
    ASSERT_TRUE(audio.ActiveMusic());
    EXPECT_TRUE(audio.ActiveMusic()->IsPlaying()) << "the music plays on across the load";
    EXPECT_EQ(audio.ActiveAudio().size(), 1u);
}
