#include "player/LevelCheckRules.h"

#include "body/BodyBlockManager.h"
#include "body/CarryTarget.h"
#include "body/Carryable.h"
#include "body/HUD.h"
#include "platform/app/LevelCheck.h"
#include "platform/audio/AudioListener.h"
#include "platform/data/Project.h"
#include "platform/render/Camera.h"
#include "player/Ending.h"
#include "player/FollowCamera.h"
#include "player/Player.h"
#include "player/Splash.h"
#include "player/TriggerTile.h"

#include <set>

namespace sl {
namespace {

// Scene names written in level data must be in the project's list, or the game stays put.
void SceneNames(const LevelCheckContext& c, std::vector<std::string>& faults) {
    c.scene.ForEach<TriggerTile>(
        [&](TriggerTile& t) {
            if (t.m_triggerMessage == "MsgGoal" && !c.project.FindScene(t.m_messageString))
                faults.push_back(t.Name() + ": goal names unknown scene '" + t.m_messageString +
                                 "'");
        },
        false);
    c.scene.ForEach<Splash>(
        [&](Splash& s) {
            if (!c.project.FindScene(s.m_nextScene))
                faults.push_back(s.Name() + ": title names unknown scene '" + s.m_nextScene + "'");
        },
        false);
    c.scene.ForEach<Ending>(
        [&](Ending& e) {
            if (!c.project.FindScene(e.m_nextScene))
                faults.push_back(e.Name() + ": ending names unknown scene '" + e.m_nextScene + "'");
        },
        false);
}

// One player, with a body that can grow.
void LevelPlayer(const LevelCheckContext& c, std::vector<std::string>& faults) {
    const auto players = c.scene.FindAll<Player>(false);
    if (players.size() != 1)
        faults.push_back("level has " + std::to_string(players.size()) +
                         " players, needs exactly one");
    for (Player* p : players) {
        const BodyBlockManager* body = p->GetComponentInChildren<BodyBlockManager>(true);
        if (!body)
            faults.push_back(p->Name() + ": player has no BodyBlockManager");
        else if (!body->m_rootBlock || !body->m_blockTemplate)
            faults.push_back(body->Name() + ": BodyBlockManager needs m_rootBlock and "
                                            "m_blockTemplate");
    }
}

// The first enabled camera, following something.
void LevelCamera(const LevelCheckContext& c, std::vector<std::string>& faults) {
    Camera* main = nullptr;
    c.scene.ForEach<Camera>([&](Camera& cam) {
        if (!main && cam.Enabled()) main = &cam;
    });
    if (!main) {
        faults.push_back("level has no main camera");
        return;
    }
    const FollowCamera* follow = main->GetComponent<FollowCamera>();
    if (!follow)
        faults.push_back(main->Name() + ": main camera has no FollowCamera");
    else if (!follow->m_followTransform)
        faults.push_back(main->Name() + ": FollowCamera follows nothing");
}

// A level (a scene without a title screen or an ending) needs one player, a HUD, a followed
// main camera and an audio listener.
void LevelPieces(const LevelCheckContext& c, std::vector<std::string>& faults) {
    if (c.scene.FindFirst<Splash>(false) || c.scene.FindFirst<Ending>(false)) return;
    LevelPlayer(c, faults);
    if (!c.scene.FindFirst<HUD>(false)) faults.push_back("level has no HUD");
    LevelCamera(c, faults);
    if (!c.scene.FindFirst<AudioListener>()) faults.push_back("level has no audio listener");
}

// A target that no carryable of its type can fill keeps the door shut for good (unless it
// stands in the tile palette, which counts it filled from the start).
void TargetTypes(const LevelCheckContext& c, std::vector<std::string>& faults) {
    std::set<std::string> carried;
    c.scene.ForEach<Carryable>([&](Carryable& k) { carried.insert(k.GetTypeId()); }, false);
    c.scene.ForEach<CarryTarget>(
        [&](CarryTarget& t) {
            if (!carried.count(t.GetTypeId()) && !t.InTilePalette())
                faults.push_back(t.Name() + ": no carryable of target type '" + t.GetTypeId() +
                                 "'");
        },
        false);
}

} // namespace

void RegisterLevelCheckRules() {
    AddLevelRule(SceneNames);
    AddLevelRule(LevelPieces);
    AddLevelRule(TargetTypes);
}

} // namespace sl
