/*
 * Opens an SDL window with a renderer and a canvas texture, copies that canvas scaled into the
 * window for each presented frame, and measures the time between frames. A listener on the input
 * system handles size changes and the fullscreen keys, and passes on the window's size and scaling
 * rule when either changes. The window also enters itself in the scene's services, where the
 * static lookup finds it. The input system, its host and that scene are used again at destruction,
 * so they must outlive the window.
 */
#include "platform/app/GameWindow.h"

#include "platform/app/BrowserLoop.h"
#include "platform/input/EventListener.h"
#include "platform/input/InputSystem.h"
#include "platform/render/CanvasNative.h"
#include "platform/render/Letterbox.h"
#include "platform/save/Progress.h"
#include "platform/scene/Scene.h"
#include "platform/time/ModuleHost.h"

#include <SDL_image.h>

namespace sl {

struct GameWindow::Native : EventListener {
    SDL_Window* window = nullptr;
    InputSystem* input = nullptr;
    bool vsync = false;
    GameWindow* owner = nullptr;

    // Reports the size in window units, which on a high-density display can differ from the output
    // pixels that Present works in. It reads `owner`, so that must be set first.
    void SyncSize() const {
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        input->SetWindowSize(w, h, owner->WholeSteps());
    }
    void OnEvent(const SDL_Event& e) override {
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) SyncSize();
        // Repeats are dropped, so holding F11 toggles once instead of flickering.
        if (e.type != SDL_KEYDOWN || e.key.repeat) return;
        const SDL_Scancode code = e.key.keysym.scancode;
        // The modifier comes from our own key state too: pushed events carry no modifiers.
        const bool alt = (e.key.keysym.mod & KMOD_ALT) || input->Keys().IsDown(Key::LeftAlt) ||
                         input->Keys().IsDown(Key::RightAlt);
        const bool altEnter = code == SDL_SCANCODE_RETURN && alt;
        if (code == SDL_SCANCODE_F11 || altEnter) {
            owner->ToggleFullscreen();
            // The settings are read whole and written back with one field changed, so the others
            // survive. Only this key path saves the choice; SetFullscreen alone does not.
            PlayerSettings settings = Progress::Settings();
            settings.fullscreen = owner->IsFullscreen();
            Progress::SetSettings(settings);
        }
    }
};

namespace {

std::string NoDisplay(const std::string& why) {
    return "no display available (" + why + "); run with --headless";
}

// SDL falls back to a driver that shows nothing when no display answers; the game would then
// run unseen. Those drivers count only when asked for by name (as tests do).
bool InvisibleFallback() {
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (!driver || (asked && *asked)) return false;
    return SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0;
}

} // namespace

std::unique_ptr<GameWindow> GameWindow::Open(InputSystem& input, int width, int height,
                                             std::string* error) {
    auto fail = [error](std::string line) {
        if (error) *error = std::move(line);
        return nullptr;
    };
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return fail(NoDisplay(std::string("video: ") + SDL_GetError()));
    if (InvisibleFallback()) {
        // The name is copied before the subsystem quits, because SDL reports no current driver
        // afterwards.
        const std::string driver = SDL_GetCurrentVideoDriver();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return fail(NoDisplay("only the '" + driver + "' video driver started"));
    }
    // SDL reads this hint when a texture is created, so it has to come before the canvas target is
    // made.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0"); // nearest filtering for the canvas copy
    auto native = std::make_unique<Native>();
    native->input = &input;
    // In a browser the page's canvas follows the page's size, and its pixels the device's.
    const Uint32 flags = SDL_WINDOW_RESIZABLE | (kInBrowser ? SDL_WINDOW_ALLOW_HIGHDPI : 0);
    // Each side falls back on its own: 0 x 700 opens at twice the canvas width and 700 high.
    native->window = SDL_CreateWindow("Stretchling", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                      width > 0 ? width : Canvas::kWidth * 2,
                                      height > 0 ? height : Canvas::kHeight * 2, flags);
    if (!native->window)
        return fail("cannot open the game window (" + std::string(SDL_GetError()) + ")");
    // Smaller, the canvas would be drawn shrunk, and nearest filtering drops whole columns of
    // the text's pixels; a page's canvas is sized by the page.
    if (!kInBrowser) SDL_SetWindowMinimumSize(native->window, Canvas::kWidth, Canvas::kHeight);
    SDL_StopTextInput();

    auto canvasNative = std::make_unique<Canvas::Native>();
    canvasNative->renderer = SDL_CreateRenderer(
        native->window, -1, SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
    // Without a vsync renderer, whichever one SDL can make will do, and FrameSeconds then does the
    // pacing.
    if (!canvasNative->renderer) canvasNative->renderer = SDL_CreateRenderer(native->window, -1, 0);
    if (canvasNative->renderer)
        canvasNative->target =
            SDL_CreateTexture(canvasNative->renderer, SDL_PIXELFORMAT_ARGB8888,
                              SDL_TEXTUREACCESS_TARGET, Canvas::kWidth, Canvas::kHeight);
    if (!canvasNative->target) {
        SDL_DestroyWindow(native->window);
        return fail("cannot draw in the game window (" + std::string(SDL_GetError()) + ")");
    }
    SDL_SetRenderDrawBlendMode(canvasNative->renderer, SDL_BLENDMODE_BLEND);
    // Vsync is taken from what the renderer reports, not from what was requested, since
    // FrameSeconds relies on it to decide whether to sleep.
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(canvasNative->renderer, &info) == 0)
        native->vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    // The constructor is private, so make_unique cannot reach it.
    std::unique_ptr<GameWindow> window(new GameWindow(std::move(native)));
    window->m_canvas =
        std::make_unique<Canvas>(std::move(canvasNative), Canvas::kWidth, Canvas::kHeight);
    // The owner goes in before SyncSize, which reads its scaling rule, and before the listener is
    // added, so no event meets a null owner.
    window->m_native->owner = window.get();
    window->m_native->SyncSize();
    input.AddListener(*window->m_native);
    input.Host().GetScene().GetServices().Set(window.get());
    return window;
}

GameWindow::GameWindow(std::unique_ptr<Native> native) : m_native(std::move(native)) {}

GameWindow::~GameWindow() {
    m_native->input->Host().GetScene().GetServices().Withdraw(this);
    m_native->input->RemoveListener(*m_native);
    m_canvas.reset(); // the renderer goes before its window
    SDL_DestroyWindow(m_native->window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool GameWindow::Present(Canvas& canvas, const std::string* screenshot, std::string* error) {
    SDL_Renderer* renderer = canvas.GetNative().renderer;
    // Drawing moves from the canvas texture to the window and is left there when this returns.
    SDL_SetRenderTarget(renderer, nullptr);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    const Rect r = Letterbox::Fit(w, h, canvas.Width(), canvas.Height(), m_wholeSteps).target;
    const SDL_Rect dst{static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.width),
                       static_cast<int>(r.height)};
    // Clearing to black paints the bars around the canvas.
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, canvas.GetNative().target, nullptr, &dst);
    bool ok = true;
    if (screenshot) {
        // The pixels are read before SDL_RenderPresent, after which the back buffer's contents are
        // no longer defined. The picture covers the whole output, bars included. A failed
        // screenshot still shows the frame and only makes the result false.
        SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        ok = shot &&
             SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels,
                                  shot->pitch) == 0 &&
             IMG_SavePNG(shot, screenshot->c_str()) == 0;
        if (!ok && error) *error = "cannot write screenshot " + *screenshot + ": " + SDL_GetError();
        SDL_FreeSurface(shot);
    }
    SDL_RenderPresent(renderer);
    return ok;
}

// A default `m_last` marks the first call, which neither waits nor measures.
double GameWindow::FrameSeconds() {
    constexpr double kFrame = 1.0 / 60.0;
    auto now = std::chrono::steady_clock::now();
    // Without vsync (a virtual display, some drivers) the loop is held to 60 frames a second;
    // a browser calls each frame itself, at its display's rate.
    if (!m_native->vsync && !kInBrowser && m_last != std::chrono::steady_clock::time_point{}) {
        const double spent = std::chrono::duration<double>(now - m_last).count();
        if (spent < kFrame) {
            // With 10 ms spent, about 6.67 ms remain and the cast makes that a 6 ms delay. The
            // clock is read again so that the sleep counts towards this frame, not the next.
            SDL_Delay(static_cast<Uint32>((kFrame - spent) * 1000.0));
            now = std::chrono::steady_clock::now();
        }
    }
    const bool first = m_last == std::chrono::steady_clock::time_point{};
    const double seconds = first ? kFrame : std::chrono::duration<double>(now - m_last).count();
    m_last = now;
    return seconds;
}

GameWindow* GameWindow::Current() {
    const Scene* scene = Scene::Active();
    return scene ? scene->GetServices().Get<GameWindow>() : nullptr;
}

void GameWindow::ToggleFullscreen() {
    SetFullscreen(!m_fullscreen);
}

void GameWindow::SetFullscreen(bool on) {
    // This also protects the saved size: a second call with true would overwrite it with the
    // fullscreen one.
    if (on == m_fullscreen) return;
    // The size must be taken before the switch, while the window still has it.
    if (on) SDL_GetWindowSize(m_native->window, &m_windowedW, &m_windowedH);
    m_fullscreen = on;
    SDL_SetWindowFullscreen(m_native->window, m_fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    m_native->SyncSize();
}

void GameWindow::SetWholeSteps(bool whole) {
    // Present and the input system use the same flag, so the input system is told at once.
    m_wholeSteps = whole;
    m_native->SyncSize();
}

void GameWindow::WindowedSize(int& width, int& height) const {
    // A 1280 x 720 window made fullscreen on a 1920 x 1080 desktop still answers 1280 x 720.
    if (m_fullscreen) {
        width = m_windowedW;
        height = m_windowedH;
    } else {
        SDL_GetWindowSize(m_native->window, &width, &height);
    }
}

} // namespace sl
