// The floor under the game's start-up: the engine's window, its renderer and one presented
// frame of a cleared canvas, with nothing of the game (no project, scene, sound or sprites).
// tools/bench-startup times it beside the game. A plain program rather than a Google
// Benchmark: what it measures is a whole process, from its start to its exit.

#include "platform/app/Engine.h"
#include "platform/app/GameWindow.h"
#include "platform/input/Bindings.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Canvas.h"

#include <cstdio>
#include <string>

int main() {
    sl::Engine engine;
    sl::Engine::Scope scope{engine};
    sl::InputSystem input(engine, sl::Bindings::Defaults(), true);
    std::string error;
    auto window = sl::GameWindow::Open(input, 640, 360, &error);
    if (!window) {
        std::fprintf(stderr, "startup_floor: %s\n", error.c_str());
        return 2;
    }
    sl::Canvas& canvas = window->GetCanvas();
    canvas.Clear({0.36f, 0.55f, 0.75f, 1});
    return window->Present(canvas, nullptr, &error) ? 0 : 2;
}
