/*
 * Draws the frame time and, when there are both a main camera and a physics world, the outlines
 * that the world reports. Draw() reads the F1 key itself, so it has to be called while the overlay
 * is off too, or the key could not switch it on. The world hands its shapes to a sink, which maps
 * the points through the camera's view and draws them line by line.
 */
#include "platform/app/DebugOverlay.h"

#include "platform/input/Keyboard.h"
#include "platform/physics/PhysicsDebug.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/Canvas.h"
#include "platform/render/DrawContext.h"
#include "platform/time/Clock.h"

#include <cstdio>

namespace sl {
namespace {

class OutlineSink : public PhysicsDebugSink {
public:
    OutlineSink(const DrawContext& context, const View& world)
        : m_context(context), m_world(world) {}
    void Outline(PhysicsDebugKind kind, const Vec2* points, int count, bool closed) override {
        const Color color = kind == PhysicsDebugKind::Collider  ? Color{0.2f, 1, 0.2f, 1}
                            : kind == PhysicsDebugKind::Trigger ? Color{1, 0.8f, 0.1f, 1}
                                                                : Color{0.3f, 0.6f, 1, 1};
        // Four points give three lines here, and a closed shape gets its fourth below. Two points
        // are never closed, as that would draw the same line twice.
        for (int i = 0; i + 1 < count; ++i)
            m_context.Line(m_world.ToCanvas(points[i]), m_world.ToCanvas(points[i + 1]), color);
        if (closed && count > 2)
            m_context.Line(m_world.ToCanvas(points[count - 1]), m_world.ToCanvas(points[0]), color);
    }

private:
    const DrawContext& m_context;
    View m_world;
};

} // namespace

void DebugOverlay::SetOn(bool on) {
    m_on = on;
    if (PhysicsWorld* world = PhysicsWorld::Current()) world->SetDebugQueries(on);
}

void DebugOverlay::Draw(DrawContext& context) {
    if (Keyboard::GetKeyDown(Key::F1)) SetOn(!m_on);
    if (!m_on) return;
    const Camera* camera = Camera::Main();
    PhysicsWorld* world = PhysicsWorld::Current();
    if (camera && world) {
        OutlineSink sink(
            context, camera->GetView(context.GetCanvas().Width(), context.GetCanvas().Height()));
        world->DrawDebug(sink);
    }
    char line[64];
    const Clock* clock = Clock::Current();
    const double ms = clock ? clock->UnscaledDeltaTime() * 1000.0 : 0.0;
    const double smooth = clock ? clock->SmoothDeltaTime() * 1000.0 : 0.0;
    std::snprintf(line, sizeof line, "frame %.1f ms (smoothed %.1f ms)", ms, smooth);
    // Comes after the outlines, and the box before the text, so that the line stays readable on
    // top.
    context.FillRect({2, 2, 200, 16}, {0, 0, 0, 0.6f});
    context.Text(line, {4, 3}, 12, {1, 1, 1, 1});
}

} // namespace sl
