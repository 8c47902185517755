#pragma once
// The game window: resizable, fullscreen on F11 or Alt+Enter, showing the canvas letterboxed
// (nearest-filtered, by a whole factor when it fits unless set to fit) and paced by vsync.

#include "platform/render/RenderModule.h"

#include <chrono>
#include <memory>
#include <string>

namespace sl {

class Canvas;
class InputSystem;

class GameWindow : public Presenter {
public:
    /// Opens the window (0 x 0: twice the canvas), never smaller than the canvas; null with a
    /// one-line `error` when there is no display.
    static std::unique_ptr<GameWindow> Open(InputSystem& input, int width, int height,
                                            std::string* error);
    ~GameWindow() override;
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    Canvas& GetCanvas() { return *m_canvas; }
    bool Present(Canvas& canvas, const std::string* screenshot, std::string* error) override;
    /// Real seconds since the previous call (the first call: one 60th).
    double FrameSeconds();
    void ToggleFullscreen();
    void SetFullscreen(bool on);
    bool IsFullscreen() const { return m_fullscreen; }
    /// Whole-number scaling of the canvas (the default) or "fit", filling the window at 16:9.
    void SetWholeSteps(bool whole);
    bool WholeSteps() const { return m_wholeSteps; }
    /// The window's size when not fullscreen.
    void WindowedSize(int& width, int& height) const;
    /// The open window, or nullptr.
    static GameWindow* Current();

    struct Native;

private:
    explicit GameWindow(std::unique_ptr<Native> native);
    std::unique_ptr<Native> m_native;
    std::unique_ptr<Canvas> m_canvas;
    bool m_fullscreen = false;
    bool m_wholeSteps = true;
    int m_windowedW = 0, m_windowedH = 0; // the size before going fullscreen
    std::chrono::steady_clock::time_point m_last{};
};

} // namespace sl
