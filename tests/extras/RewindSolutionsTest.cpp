// Rewind on the shipped levels: each level's recorded solution in tests/solutions is played
// in the game's project up to just before its first scene load, and going back to several
// earlier frames lands on the state hash recorded at each.

#include "extras/ExtrasFixture.h"

#include "extras/LevelRewind.h"
#include "platform/data/Project.h"
#include "platform/input/InputScript.h"

#include <filesystem>
#include <map>

namespace sl::test {
namespace {

std::vector<std::string> SolutionLevels() {
    std::vector<std::string> out;
    const std::filesystem::path dir = SL_SOURCE_DIR "/tests/solutions";
    if (!std::filesystem::exists(dir)) return out;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        if (e.path().extension() == ".input") out.push_back(e.path().stem().string());
    std::sort(out.begin(), out.end());
    return out;
}

class RewindSolution : public ExtrasScene, public testing::WithParamInterface<std::string> {
public:
    RewindSolution() : ExtrasScene(SL_SOURCE_DIR, "Title") {}

    // Plays the solution from a fresh load for at most `frames` frames, or until a scene
    // loads; returns the frames played in the level.
    int Play(int frames, std::map<size_t, uint64_t>* hashes) {
        Load(GetParam());
        InputScript script =
            InputScript::Load(SL_SOURCE_DIR "/tests/solutions/" + GetParam() + ".input");
        const int loads = trace.Count("scene");
        if (hashes) (*hashes)[0] = LevelRewind::StateHash(engine);
        for (int i = 1; i <= frames; ++i) {
            input.QueueScript(script.TakeFrame(static_cast<uint64_t>(i)));
            Frames(1);
            if (trace.Count("scene") != loads) return i - 1;
            if (hashes)
                (*hashes)[LevelRewind::Current()->Frames()] = LevelRewind::StateHash(engine);
        }
        return frames;
    }
};

TEST_P(RewindSolution, ReturnsToTheRecordedStateAtSeveralPoints) {
    ASSERT_TRUE(engine.GetProject()->FindScene(GetParam()))
        << "tests/solutions/" << GetParam() << ".input: no such scene in the project";
    const int played = Play(3600, nullptr) - 1; // the frames before the one that loads
    ASSERT_GT(played, 8);
    std::map<size_t, uint64_t> hashes;
    ASSERT_EQ(Play(played, &hashes), played);
    LevelRewind& rewind = *LevelRewind::Current();
    ASSERT_EQ(rewind.Frames(), static_cast<size_t>(played));
    for (int point : {played, played * 3 / 4, played / 2, played / 4, 1}) {
        SCOPED_TRACE(point);
        ASSERT_TRUE(rewind.RewindTo(static_cast<size_t>(point)));
        EXPECT_EQ(LevelRewind::StateHash(engine), hashes.at(point));
    }
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, RewindSolution, testing::ValuesIn(SolutionLevels()),
                         [](const testing::TestParamInfo<std::string>& i) { return i.param; });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(RewindSolution);

} // namespace
} // namespace sl::test
