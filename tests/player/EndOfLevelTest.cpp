// The end of a level: the goal refused while a target is empty and taken once it is filled,
// the win and death sequences with their popup, shake, sounds and fade, the scene loaded
// only after the sound has ended, the guards between the two, the power-up, and what a death
// does without a follow camera or a HUD.

#include "player/PlayerFixture.h"

#include "body/CarryTarget.h"
#include "body/HUD.h"
#include "platform/app/Application.h"
#include "platform/base/Log.h"
#include "platform/render/Camera.h"
#include "player/FollowCamera.h"

#include <algorithm>
#include <gmock/gmock.h>

using namespace sl;
using testing::HasSubstr;

namespace {

class EndOfLevel : public sl::test::PlayerScene {
protected:
    EndOfLevel() {
        Ground({0, -16}, {400, 32});
        PlaceCharacter({0, 32.5f});
        player->m_soundWin = &MakeCue("Win", 1.0f);
        player->m_soundLose = &MakeCue("Lose", 1.0f);
        player->m_soundLotion = &MakeCue("Lotion");
        Log::SetSink([this](LogLevel, std::string_view line) { log.emplace_back(line); });
    }
    ~EndOfLevel() override { Log::SetSink({}); }

    void WithHud() {
        GameObject& hudObject = scene.CreateObject("HUD");
        popup = &scene.CreateObject("Popup", &hudObject);
        hudObject.AddComponent<HUD>().m_deathPopup = popup;
        popup->SetActive(false); // as the HUD hides it at creation
    }
    void WithFollowCamera() {
        GameObject& cam = scene.CreateObject("Main Camera");
        cam.AddComponent<Camera>();
        follow = &cam.AddComponent<FollowCamera>();
        follow->m_followTransform = playerObject;
    }
    CarryTarget& Target() {
        GameObject& o = scene.CreateObject("Plate");
        return o.AddComponent<CarryTarget>();
    }
    /// Seconds until a scene named `name` has loaded, at most `limit`; -1 when it never did.
    double SecondsUntilScene(const std::string& name, double limit = 3) {
        const int before = trace.Count("scene", "\"name\":\"" + name + "\"");
        for (int i = 1; i <= static_cast<int>(limit * 60); ++i) {
            Frames(1);
            if (trace.Count("scene", "\"name\":\"" + name + "\"") > before) return i / 60.0;
        }
        return -1;
    }

    GameObject* popup = nullptr;
    FollowCamera* follow = nullptr;
    std::vector<std::string> log;
};

TEST_F(EndOfLevel, TheGoalWaitsForEveryTargetAndThenLoadsTheNextSceneAfterTheWinSound) {
    WithHud();
    Target().SetFilled(true);
    CarryTarget& empty = Target();
    Frames(2);
    player->MsgGoal("Next");
    EXPECT_FALSE(player->HasWon());
    EXPECT_EQ(SecondsUntilScene("Next", 1.5), -1);
    EXPECT_EQ(Plays("Win"), 0);

    empty.SetFilled(true);
    player->MsgGoal("Next");
    EXPECT_TRUE(player->HasWon());
    Frames(11);
    EXPECT_EQ(Plays("Win"), 0) << "0.2 s first";
    Frames(2);
    EXPECT_EQ(Plays("Win"), 1);
    EXPECT_EQ(Notifications("ShowDie"), 0) << "no popup for a win";
    EXPECT_FALSE(popup->ActiveSelf());
    // The sound started at 0.2 s and lasts 1 s: the load comes once it has ended.
    const double loadedAfter = 13 / 60.0 + SecondsUntilScene("Next");
    EXPECT_NEAR(loadedAfter, 1.2, 0.06);
    EXPECT_NE(scene.FindObject("NextLevelMarker"), nullptr);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Next");
}

TEST_F(EndOfLevel, TheGoalInALevelWithoutTargetsWinsAtOnceAndIgnoresALaterDeath) {
    player->MsgGoal("Next");
    EXPECT_TRUE(player->HasWon());
    Frames(20);
    player->MsgDie();
    EXPECT_FALSE(player->IsDead());
    EXPECT_GT(SecondsUntilScene("Next"), 0);
    EXPECT_EQ(Plays("Lose"), 0);
}

TEST_F(EndOfLevel, DeathShowsThePopupShakesTheCameraAndReloadsTheLevelAfterTheLoseSound) {
    WithHud();
    WithFollowCamera();
    Target(); // empty: the goal is refused anyway, and so it is while dying
    Frames(2);
    player->MsgDie();
    EXPECT_TRUE(player->IsDead());
    Frames(11);
    EXPECT_EQ(Notifications("ShowDie"), 0);
    Frames(2);
    EXPECT_EQ(Notifications("ShowDie"), 1) << "the HUD's popup";
    EXPECT_TRUE(popup->ActiveSelf());
    EXPECT_GT(follow->GetShakeDuration(), 0.4f);
    EXPECT_EQ(Plays("Lose"), 1);

    player->MsgGoal("Next");
    player->MsgDie();
    EXPECT_FALSE(player->HasWon());
    const int maxBlocks = body->GetMaxBlocks();
    player->MsgPowerup();
    EXPECT_EQ(body->GetMaxBlocks(), maxBlocks + 1) << "the power-up has no guard";
    EXPECT_EQ(Plays("Lotion"), 1);

    const double reloadedAfter = 13 / 60.0 + SecondsUntilScene("Start");
    EXPECT_NEAR(reloadedAfter, 1.2, 0.06);
    EXPECT_EQ(scene.FindFirst<Player>(), nullptr) << "the level was built again";
    EXPECT_EQ(Plays("Lose"), 1);
}

TEST_F(EndOfLevel, ADeathWithoutFollowCameraOrHudStillReloadsWithoutTheShake) {
    GameObject& cam = scene.CreateObject("Main Camera");
    cam.AddComponent<Camera>();
    player->m_soundLose = nullptr; // nothing to wait for
    player->MsgDie();
    EXPECT_GT(SecondsUntilScene("Start"), 0.69);
    EXPECT_EQ(Notifications("ShowDie"), 1) << "through a HUD made on demand";
}

TEST_F(EndOfLevel, AGoalNamingAnUnknownSceneGoesBackToTheFirstScene) {
    player->MsgGoal("Nowhere");
    Frames(120);
    EXPECT_EQ(std::count_if(log.begin(), log.end(),
                            [](const std::string& l) { return l.find("Nowhere") != l.npos; }),
              1);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Start");
    EXPECT_EQ(scene.FindFirst<Player>(), nullptr) << "the first scene was built, not kept won";
}

TEST_F(EndOfLevel, AHudWithoutAPlayerShowsNoPiecesAndStillShowsThePopup) {
    scene.Destroy(*playerObject);
    Frames(1);
    WithHud();
    Frames(30);
    EXPECT_TRUE(HUD::Get()->GetPieces().empty());
    HUD::Get()->ShowDeathPopup();
    EXPECT_TRUE(popup->ActiveSelf());
    EXPECT_EQ(Notifications("ShowDie"), 1);
}

} // namespace
