/*
 * Gives each rendering test a private world: a live scene with a camera, an in-memory canvas and a
 * temporary assets folder that the sprite library reads from. A test writes its sheets and files
 * first, then places sprites that load them, draws, and compares single pixels with the expected
 * colours. The sprite library's root and cache are shared by the whole process, so the constructor
 * points them at the new folder and the destructor clears them again.
 */
#pragma once
// A scene with a main camera, a software canvas and a scratch assets folder with sprite sheets
// made of solid colour blocks.

#include "platform/render/Camera.h"
#include "platform/render/Canvas.h"
#include "platform/render/DrawContext.h"
#include "platform/render/SceneDrawer.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Scene.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace sl::test {

inline constexpr Color kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1}, kBlack{0, 0, 0, 1},
    kWhite{1, 1, 1, 1};

// Ignores alpha. The tolerance of 0.02 is about five steps of an 8-bit channel, enough to absorb
// rounding.
inline bool Near(Color a, Color b) {
    auto close = [](float x, float y) { return x - y < 0.02f && y - x < 0.02f; };
    return close(a.r, b.r) && close(a.g, b.g) && close(a.b, b.b);
}

class RenderFixture : public testing::Test {
protected:
    RenderFixture() {
        // The process id keeps test programs running at the same time apart, and the counter
        // separates the tests within one process.
        static int counter = 0;
        m_assets = (std::filesystem::temp_directory_path() /
                    ("sl_render_" + std::to_string(getpid()) + "_" + std::to_string(++counter)))
                       .string();
        std::filesystem::create_directories(m_assets + "/sprites");
        SpriteLibrary::SetRoot(m_assets);
        // One sheet pixel is one world unit unless a sheet's JSON says otherwise, so tests can
        // reason in pixels.
        SpriteLibrary::SetDefaultPixelsPerUnit(1);
        cameraObject.AddComponent<Camera>();
    }
    ~RenderFixture() override {
        SpriteLibrary::Clear();
        // With the error code, a failed removal is ignored; the throwing overload would end the
        // program from inside a destructor.
        std::error_code ec;
        std::filesystem::remove_all(m_assets, ec);
    }

    /// Writes sprites/NAME.png: a w x h image of `color`, with `right` filling its right half.
    void WriteSheet(const std::string& name, int w, int h, Color color, Color right) {
        auto c = Canvas::CreateSoftware(w, h);
        c->Clear(color);
        DrawContext(*c, View{})
            .FillRect(
                {static_cast<float>(w) / 2, 0, static_cast<float>(w) / 2, static_cast<float>(h)},
                right);
        // A failed ASSERT returns only from this helper: the test is marked as failed but goes on
        // running.
        ASSERT_TRUE(c->SavePng(m_assets + "/sprites/" + name + ".png"));
    }
    void WriteFile(const std::string& relative, const std::string& text) {
        // The temporary stream closes at the end of the statement, so the file is complete on
        // return. The folder must already exist.
        std::ofstream(m_assets + "/" + relative) << text;
    }

    SpriteRenderer& AddSprite(const std::string& name, const std::string& sprite, Vec3 at,
                              int order = 0) {
        GameObject& o = scene.CreateObject(name);
        o.transform().SetPosition(at);
        auto& r = o.AddComponent<SpriteRenderer>();
        r.SetSprite(Sprite::Load(sprite));
        r.SetSortingOrder(order);
        return r;
    }

    Color Pixel(int x, int y) { return canvas->PixelAt(x, y); }
    void Draw() { drawer.Draw(scene, *canvas); }
    /// The canvas pixel under a world point, through the main camera.
    Color At(Vec2 world) {
        const Vec2 p = Camera::Main()->GetView(canvas->Width(), canvas->Height()).ToCanvas(world);
        return Pixel(static_cast<int>(p.x), static_cast<int>(p.y));
    }

    std::string m_assets;
    // Declared ahead of `active` and `cameraObject`, which are built from it, and so destroyed
    // after them. Keep this order.
    Scene scene{Scene::Kind::Live};
    Scene::ActiveScope active{scene}; // Camera::Main() looks in the active scene
    GameObject& cameraObject = scene.CreateObject("Main Camera");
    std::unique_ptr<Canvas> canvas = Canvas::CreateSoftware();
    SceneDrawer drawer;
};

} // namespace sl::test
