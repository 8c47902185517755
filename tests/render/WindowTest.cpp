// The game window on SDL's dummy video driver: fullscreen keys, the size the input layer maps
// through, and presenting the canvas letterboxed.

#include "render/RenderFixture.h"

#include "platform/app/Engine.h"
#include "platform/app/GameWindow.h"
#include "platform/input/EventInjector.h"
#include "platform/input/InputSystem.h"

#include <cstdlib>
#include <functional>

namespace sl::test {
namespace {

class WindowTest : public RenderFixture {
protected:
    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
    }
    WindowTest() {
        std::string error;
        window = GameWindow::Open(input, 900, 400, &error);
        EXPECT_TRUE(window) << error;
        engine.AddModule(input);
    }
    ~WindowTest() override {
        engine.RemoveModule(input);
        window.reset();
    }

    Engine engine;
    InputSystem input{engine, Bindings::Defaults(), true};
    std::unique_ptr<GameWindow> window;
};

TEST_F(WindowTest, F11AndAltEnterToggleFullscreen) {
    ASSERT_TRUE(window);
    EventInjector::Key(Key::F11, true);
    engine.RunFrame(1.0 / 60);
    EXPECT_TRUE(window->IsFullscreen());
    EventInjector::Key(Key::F11, false);
    EventInjector::Key(Key::Return, true); // Enter alone does nothing
    engine.RunFrame(1.0 / 60);
    EXPECT_TRUE(window->IsFullscreen());
    EventInjector::Key(Key::Return, false);
    EventInjector::Key(Key::LeftAlt, true);
    engine.RunFrame(1.0 / 60);
    EventInjector::Key(Key::Return, true);
    engine.RunFrame(1.0 / 60);
    EXPECT_FALSE(window->IsFullscreen());
}

// Smaller than the canvas, the text would lose whole columns of pixels.
TEST_F(WindowTest, IsNeverSmallerThanTheCanvas) {
    window.reset();
    std::string error;
    window = GameWindow::Open(input, 400, 500, &error);
    ASSERT_TRUE(window) << error;
    int w = 0, h = 0;
    window->WindowedSize(w, h);
    EXPECT_EQ(w, Canvas::kWidth);
    EXPECT_EQ(h, 500) << "only the side that is too small grows";
}

TEST_F(WindowTest, PresentsTheCanvasLetterboxedAndMapsTouchesThroughIt) {
    ASSERT_TRUE(window);
    // 900 x 400 holds the canvas once, at (130, 20).
    cameraObject.GetComponent<Camera>()->SetBackgroundColor(kBlue);
    drawer.Draw(scene, window->GetCanvas());
    const std::string shot = m_assets + "/sprites/window.png";
    std::string error;
    ASSERT_TRUE(window->Present(window->GetCanvas(), &shot, &error)) << error;
    const Sprite s = Sprite::Load("sprites/window.png");
    ASSERT_EQ(s.Size(), (Vec2{900, 400}));
    auto c = Canvas::CreateSoftware(900, 400);
    DrawContext(*c, View{{0, 0}, 1, 900, 400}).DrawSprite(s, {});
    EXPECT_TRUE(Near(c->PixelAt(450, 200), kBlue));
    EXPECT_TRUE(Near(c->PixelAt(131, 21), kBlue));
    EXPECT_TRUE(Near(c->PixelAt(128, 200), kBlack));
    EXPECT_TRUE(Near(c->PixelAt(450, 18), kBlack));
    // The Jump button's centre, canvas (602, 322), is window (732, 342).
    EventInjector::Mouse(732, 342, true);
    engine.RunFrame(1.0 / 60);
    EXPECT_TRUE(input.Layer().GetButton("Jump"));
}

// A second engine with its own input system and window: each engine's scope finds its own,
// whichever was made last, and no scope finds neither.
TEST_F(WindowTest, EachEnginesScopeFindsItsOwnWindowAndInputSystem) {
    ASSERT_TRUE(window);
    Engine other;
    InputSystem otherInput{other, Bindings::Defaults(), true};
    std::string error;
    const std::unique_ptr<GameWindow> otherWindow = GameWindow::Open(otherInput, 640, 360, &error);
    ASSERT_TRUE(otherWindow) << error;
    struct Service {
        const char* name;
        const void* mine;
        const void* theirs;
        std::function<const void*()> current;
    };
    const Service services[] = {
        {"window", window.get(), otherWindow.get(), [] { return GameWindow::Current(); }},
        {"input system", &input, &otherInput, [] { return InputSystem::Current(); }},
    };
    for (const Service& s : services) {
        SCOPED_TRACE(s.name);
        {
            const Engine::Scope scope(engine);
            EXPECT_EQ(s.current(), s.mine);
            {
                const Engine::Scope inner(other);
                EXPECT_EQ(s.current(), s.theirs);
            }
            EXPECT_EQ(s.current(), s.mine) << "back after the other's scope";
        }
        EXPECT_EQ(s.current(), nullptr) << "outside every scope";
    }
}

} // namespace
} // namespace sl::test
