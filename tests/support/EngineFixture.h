#pragma once
// A running engine with a host object for tests that drive frames by hand, and an engine at
// work for tests that run no frames.

#include "platform/app/Engine.h"
#include "support/Probe.h"

#include <gtest/gtest.h>

namespace sl::test {

/// An engine at work for the calls of a test that runs no frames: its Random draws come from
/// this engine's generator.
struct EngineAtWork {
    Engine engine;
    Engine::Scope scope{engine};
};

class EngineFixture : public testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    Engine engine;
    Engine::Scope scope{engine}; // the test's own calls reach this engine, as a frame's do
    Scene& scene = engine.GetScene();
    GameObject& hostObject = scene.CreateObject("Host");
    Probe& host = hostObject.AddComponent<Probe>();

    void Frames(int n, double dt = kFrame) {
        for (int i = 0; i < n; ++i)
            engine.RunFrame(dt);
    }
};

} // namespace sl::test
