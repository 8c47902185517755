// The follow camera: the centre of the body's blocks, the offset in the followed object's
// frame (mirrored with it), the snap before the first frame, easing, and the shake.

#include "support/EngineFixture.h"

#include "body/BodyBlock.h"
#include "player/FollowCamera.h"

#include <cmath>

using namespace sl;

namespace {

class Follow : public sl::test::EngineFixture {
protected:
    Follow() {
        followed = &scene.CreateObject("Player");
        camera = &scene.CreateObject("Main Camera").AddComponent<FollowCamera>();
    }
    void Blocks(std::initializer_list<Vec2> cells) {
        for (Vec2 cell : cells) {
            GameObject& b = scene.CreateObject("Block", followed);
            b.transform().SetLocalPosition(Vec3(cell * 32, 0));
            b.AddComponent<BodyBlock>();
        }
    }
    Vec3 At() const { return camera->transform().Position(); }

    GameObject* followed = nullptr;
    FollowCamera* camera = nullptr;
};

TEST_F(Follow, SnapsBeforeTheFirstFrameOntoTheCentreOfTheBlocksPlusTheOffset) {
    struct Case {
        const char* what;
        std::vector<Vec2> cells;
        Vec3 scale;
        Vec3 expected; // with the followed object at (100, 50) and an offset of (10, 20)
    };
    for (const Case& c : {Case{"no blocks: the object itself", {}, {1, 1, 1}, {110, 70, 0}},
                          Case{"one block", {{0, 1}}, {1, 1, 1}, {110, 102, 0}},
                          Case{"stretched right by three",
                               {{0, 0}, {1, 0}, {2, 0}, {3, 0}},
                               {1, 1, 1},
                               {158, 70, 0}},
                          Case{"an L", {{0, 0}, {0, 1}, {0, 2}, {1, 2}}, {1, 1, 1}, {126, 102, 0}},
                          Case{"mirrored: the offset too", {{0, 0}}, {-1, 1, 1}, {90, 70, 0}}}) {
        SCOPED_TRACE(c.what);
        Engine fresh;
        GameObject& player = fresh.GetScene().CreateObject("Player");
        player.transform().SetPosition({100, 50, 0});
        player.transform().SetLocalScale(c.scale);
        for (Vec2 cell : c.cells) {
            GameObject& b = fresh.GetScene().CreateObject("Block", &player);
            b.transform().SetLocalPosition(Vec3(cell * 32, 0));
            b.AddComponent<BodyBlock>();
        }
        auto& cam = fresh.GetScene().CreateObject("Camera").AddComponent<FollowCamera>();
        cam.m_followTransform = &player;
        cam.m_offset = {10, 20, 0};
        cam.transform().SetPosition({-500, -500, 0});
        fresh.GetScene().RunPendingStarts();
        const Vec3 p = cam.transform().Position();
        EXPECT_NEAR(p.x, c.expected.x, 1e-3f);
        EXPECT_NEAR(p.y, c.expected.y, 1e-3f);
    }
}

TEST_F(Follow, EasesAtMaxSpeedPerSecondAndJumpsOnTargetWithLongFrames) {
    Blocks({{0, 0}});
    camera->m_followTransform = followed;
    Frames(1);
    ASSERT_EQ(At(), (Vec3{0, 0, 0}));
    followed->transform().SetPosition({60, 0, 0});
    Frames(1); // a 60th of a second: a sixth of the way
    EXPECT_NEAR(At().x, 10, 1e-3f);
    Frames(1, 0.1);
    EXPECT_NEAR(At().x, 60, 1e-3f) << "10 per second times 0.1 s is the whole way";
}

TEST_F(Follow, TheOffsetEasesInTheFollowedObjectsFrame) {
    Blocks({{0, 0}});
    camera->m_followTransform = followed;
    Frames(1);
    camera->m_offset = {0, 30, 0};
    followed->transform().SetLocalRotation(90); // the offset turns with the object
    Frames(1, 0.02);
    // The offset has eased 0.3 of the way to (-30, 0); the camera 0.2 of the way to that.
    EXPECT_NEAR(camera->GetLerpOffset().x, -9, 1e-3f);
    EXPECT_NEAR(camera->GetLerpOffset().y, 0, 1e-3f);
    EXPECT_NEAR(At().x, -1.8f, 1e-3f);
}

TEST_F(Follow, AShakeJoltsByItsIntensityEveryFrameForItsDuration) {
    Frames(1); // past the snap before the first frame
    camera->Shake(0.5f, 10);
    Frames(1);
    std::vector<float> jolts;
    for (Vec3 last = At(); jolts.size() < 40; last = At()) {
        Frames(1);
        jolts.push_back((At() - last).Length());
        EXPECT_EQ(At().z, 0);
    }
    int shaken = 1; // the first frame above
    for (float d : jolts) {
        if (d < 1e-4f) break;
        EXPECT_NEAR(d, 10, 1e-3f);
        ++shaken;
    }
    EXPECT_GE(shaken, 30) << "half a second of 60ths";
    EXPECT_LE(shaken, 31);
    EXPECT_LT(jolts.back(), 1e-4f) << "still afterwards: nothing to follow";

    camera->Shake(0.5f, 10);
    camera->Shake(0.1f, 3); // replaces the shake in progress
    Frames(1);
    EXPECT_NEAR(camera->GetShakeDuration(), 0.1f - 1 / 60.0f, 1e-4f);
}

} // namespace
