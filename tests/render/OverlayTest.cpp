// The overlays drawn over the scene: the F1 debug overlay with the physics outlines and the
// frame time, and the on-screen touch buttons.

#include "render/RenderFixture.h"

#include "platform/app/DebugOverlay.h"
#include "platform/app/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/PhysicsWorld.h"

namespace sl::test {
namespace {

bool AnyInk(Canvas& c, int x0, int y0, int x1, int y1) {
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (!Near(c.PixelAt(x, y), kBlack)) return true;
    return false;
}

class Overlays : public RenderFixture {
protected:
    Overlays() {
        engine.GetScene().CreateObject("Main Camera").AddComponent<Camera>();
        engine.AddModule(input);
        engine.AddModule(physics);
    }
    ~Overlays() override {
        engine.RemoveModule(physics);
        engine.RemoveModule(input);
    }
    void Frame(std::vector<InputEvent> script = {}) {
        input.QueueScript(script);
        engine.RunFrame(1.0 / 60.0);
        drawer.Draw(engine.GetScene(), *canvas);
    }
    static InputEvent Key(const char* name, bool down) {
        InputEvent e;
        e.frame = 0;
        e.kind = down ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
        e.name = name;
        return e;
    }

    Engine engine;
    Engine::Scope scope{engine}; // the drawing outside the frames reads this engine
    InputSystem input{engine, Bindings::Defaults(), false};
    PhysicsWorld physics{engine.GetScene()};
    DebugOverlay debug;
};

TEST_F(Overlays, F1ShowsCollidersAndTheFrameTime) {
    GameObject& box = engine.GetScene().CreateObject("Box");
    box.transform().SetPosition({-100, 0, 0});
    box.AddComponent<BoxCollider2D>().SetSize({40, 40});
    drawer.AddOverlay([this](DrawContext& c) { debug.Draw(c); });
    Frame();
    EXPECT_FALSE(debug.IsOn());
    EXPECT_FALSE(AnyInk(*canvas, 0, 0, 200, 20));
    Frame({Key("F1", true)});
    EXPECT_TRUE(debug.IsOn());
    EXPECT_TRUE(AnyInk(*canvas, 0, 0, 200, 20));       // the frame time, top left
    EXPECT_TRUE(AnyInk(*canvas, 198, 158, 203, 163));  // the box's top-left corner at (200, 160)
    EXPECT_FALSE(AnyInk(*canvas, 215, 175, 225, 185)); // inside it: only the outline
    Frame({Key("F1", false)});
    EXPECT_TRUE(debug.IsOn()); // a toggle, not a hold
    Frame({Key("F1", true)});
    EXPECT_FALSE(debug.IsOn());
}

TEST_F(Overlays, TouchButtonsAreDrawnWhereTheyAreHit) {
    drawer.AddOverlay([this](DrawContext& c) { input.DrawTouchButtons(c); });
    Frame();
    ASSERT_TRUE(input.TouchButtonsVisible());
    for (const TouchButton& b : input.Layer().GetBindings().touch) {
        const int x = static_cast<int>(b.rect.x + b.rect.width / 2);
        const int y = static_cast<int>(b.rect.y + b.rect.height / 2);
        EXPECT_FALSE(Near(canvas->PixelAt(x, y), kBlack)) << b.name;
    }
    EXPECT_TRUE(Near(canvas->PixelAt(320, 100), kBlack));
}

} // namespace
} // namespace sl::test
