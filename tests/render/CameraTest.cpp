// The main camera and the conversions between viewport and world points.

#include "render/RenderFixture.h"

namespace sl::test {
namespace {

class CameraTest : public RenderFixture {
protected:
    // The base fixture is built before this member, so cameraObject already has its camera when
    // the reference is bound.
    Camera& camera = *cameraObject.GetComponent<Camera>();
};

TEST_F(CameraTest, ViewportAndWorldPointsConvertBothWays) {
    // Off the origin on every axis, so a conversion that ignored the position would fail. The view
    // is 640 x 360 units: viewport x 0.25 gives 100 + (0.25 - 0.5) * 640 = -60.
    cameraObject.transform().SetPosition({100, 50, -10});
    EXPECT_FLOAT_EQ(camera.Aspect(), 16.0f / 9.0f);
    struct Case {
        Vec3 viewport, world;
    } cases[] = {
        {{0, 0, 0}, {-220, -130, 0}},
        {{1, 1, 0}, {420, 230, 0}},
        {{0.5f, 0.5f, 3}, {100, 50, 3}}, // z passes through
        {{0.25f, 1, 0}, {-60, 230, 0}},
    };
    for (const Case& c : cases) {
        const Vec3 w = camera.ViewportToWorldPoint(c.viewport);
        EXPECT_NEAR(w.x, c.world.x, 1e-3);
        EXPECT_NEAR(w.y, c.world.y, 1e-3);
        // The camera's own z of -10 must not be added.
        EXPECT_EQ(w.z, c.world.z);
        const Vec3 v = camera.WorldToViewportPoint(c.world);
        EXPECT_NEAR(v.x, c.viewport.x, 1e-5);
        EXPECT_NEAR(v.y, c.viewport.y, 1e-5);
    }
    // The size is half the view's height, so the top edge moves to 50 + 90 = 140.
    camera.SetOrthographicSize(90);
    EXPECT_NEAR(camera.ViewportToWorldPoint({1, 1, 0}).y, 140, 1e-3);
}

TEST_F(CameraTest, MainIsTheFirstActiveEnabledCamera) {
    EXPECT_EQ(Camera::Main(), &camera);
    Camera& second = scene.CreateObject("Second").AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), &camera);
    // A camera drops out in two ways: its component disabled here, its object deactivated below.
    camera.SetEnabled(false);
    EXPECT_EQ(Camera::Main(), &second);
    second.gameObject().SetActive(false);
    EXPECT_EQ(Camera::Main(), nullptr);
    // Without a camera only the GUI layer is drawn, on black.
    WriteSheet("red", 10, 10, kRed, kRed);
    AddSprite("World", "sprites/red.png", {0, 0});
    Draw();
    EXPECT_TRUE(Near(Pixel(320, 180), kBlack));
}

} // namespace
} // namespace sl::test
