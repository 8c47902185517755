// The body's one-pass world placement agrees with the scene's own world queries on turned,
// scaled and mirrored parents.

#include "body/BodyPlacement.h"
#include "platform/scene/Scene.h"

#include <gtest/gtest.h>

using namespace sl;

// Builds a chain of six parented objects and compares two routes to each link's world placement:
// BodyPlacement, both walked link by link and built from a single transform, and the Transform's
// own world queries, which serve as the reference.
TEST(BodyPlacement, MatchesTheSceneOnTurnedScaledAndMirroredChains) {
    Scene scene;
    GameObject* parent = nullptr;
    std::vector<GameObject*> chain;
    for (int i = 0; i < 6; ++i) {
        GameObject& o = scene.CreateObject("Link", parent);
        o.transform().SetLocalPosition(
            {10.0f + static_cast<float>(i), -3.0f * static_cast<float>(i), 0.5f});
        // Links 1, 3 and 5 turn by 30, 90 and 150, and link 3 is also mirrored by its x scale of
        // -1, so the links after it inherit both.
        o.transform().SetLocalRotation(i % 2 ? 30.0f * static_cast<float>(i) : 0.0f);
        o.transform().SetLocalScale({i == 3 ? -1.0f : 1.5f, 0.75f, 2.0f});
        chain.push_back(&o);
        parent = &o;
    }
    BodyPlacement walked = BodyPlacement::Of(chain[0]->transform());
    for (size_t i = 0; i < chain.size(); ++i) {
        SCOPED_TRACE(i);
        // Then extends the placement reached so far by one link, so each link has to be applied
        // once and in chain order.
        if (i > 0) walked = walked.Then(chain[i]->transform());
        const Transform& t = chain[i]->transform();
        const Vec3 expected = t.Position();
        for (const Vec3 got : {WorldPoint(t), walked.Origin()}) {
            EXPECT_NEAR(got.x, expected.x, 1e-3f);
            EXPECT_NEAR(got.y, expected.y, 1e-3f);
            EXPECT_NEAR(got.z, expected.z, 1e-4f);
        }
        const Vec3 world{7, -2, 1};
        const Vec3 local = BodyPlacement::Of(t).Inverse(world);
        const Vec3 sceneLocal = t.InverseTransformPoint(world);
        EXPECT_NEAR(local.x, sceneLocal.x, 1e-3f);
        EXPECT_NEAR(local.y, sceneLocal.y, 1e-3f);
        EXPECT_NEAR(local.z, sceneLocal.z, 1e-4f);
    }
}
