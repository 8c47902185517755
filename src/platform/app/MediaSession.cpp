/*
 * Carries a run from its options to its end result. ReadBindings comes first and needs neither
 * engine nor input system; the caller hands its result to the input system that Start then takes.
 * Start collects what it makes in one Parts object and hangs the recorder and the drawing on the
 * engine as modules, so a step that fails can simply return and Parts undoes the earlier ones.
 * Finish is called after the last frame, while the engine and the session still exist, because it
 * asks the window, the recording and the drawing how the run ended.
 */
#include "platform/app/MediaSession.h"

#include "platform/app/DebugOverlay.h"
#include "platform/app/Engine.h"
#include "platform/app/GameWindow.h"
#include "platform/data/Project.h"
#include "platform/data/TextFile.h"
#include "platform/input/InputRecorder.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Canvas.h"
#include "platform/render/RenderModule.h"
#include "platform/save/Progress.h"

#include <fstream>

namespace sl {

struct MediaSession::Parts {
    Engine* engine = nullptr;
    std::unique_ptr<InputRecorder> recorder;
    std::unique_ptr<GameWindow> window;
    std::unique_ptr<Canvas> headlessCanvas;
    std::unique_ptr<RenderModule> render;
    DebugOverlay debug;
    std::string recordPath;
    std::ofstream recordFile;

    // The engine was given these modules by reference, so they are taken off it before they go,
    // also when Start gives up halfway; the engine must therefore outlive Parts. The drawing is
    // freed by hand ahead of the window whose canvas it uses. That also puts it ahead of the debug
    // overlay, which member order alone would destroy first although a drawing callback points to
    // it.
    ~Parts() {
        if (render) engine->RemoveModule(*render);
        if (recorder) engine->RemoveModule(*recorder);
        render.reset();
        window.reset();
    }
};

Bindings ProjectBindings(const Project* project) {
    if (!project || project->bindingsJson.empty()) return Bindings::Defaults();
    return Bindings::Parse(project->bindingsJson, project->Dir() + "/project.json");
}

std::optional<RunBindings> MediaSession::ReadBindings(const Project* project,
                                                      const MediaOptions& options,
                                                      std::string* error) {
    // The player's remapping lies over the project's bindings, a --bindings file over both;
    // without the remapping, the same file over the project's are the defaults to go back to.
    try {
        Bindings defaults = ProjectBindings(project);
        // Built from the defaults before they are moved from below.
        Bindings bindings = ApplyRemapped(defaults, options.remapped, options.remappedFrom);
        if (!options.bindingsFile.empty()) {
            std::string text, why;
            if (!ReadTextFile(options.bindingsFile, kMaxDataFileBytes, text, why))
                throw LoadError(options.bindingsFile + ": the bindings file " + why);
            defaults = Bindings::ParseOver(text, options.bindingsFile, std::move(defaults));
            bindings = Bindings::ParseOver(text, options.bindingsFile, std::move(bindings));
        }
        if (options.script) InputSystem::CheckScript(*options.script, options.scriptFile, bindings);
        return RunBindings{std::move(bindings), std::move(defaults)};
    } catch (const LoadError& e) {
        // Only a LoadError becomes an error line; other exceptions pass on to the caller.
        if (error) *error = e.what();
        return std::nullopt;
    }
}

std::unique_ptr<MediaSession> MediaSession::Start(Engine& engine, InputSystem& input,
                                                  const MediaOptions& options, std::string* error) {
    auto parts = std::make_unique<Parts>();
    parts->engine = &engine;
    if (options.touchMode) input.SetTouchMode(*options.touchMode);
    input.SetControllerMappings(options.controllerMappings);
    if (!options.record.empty()) {
        parts->recordPath = options.record;
        // Opening empties a file already at this path, even if a later step of the start fails.
        parts->recordFile.open(options.record);
        if (!parts->recordFile) {
            if (error) *error = "cannot write the recording " + options.record;
            return nullptr;
        }
        parts->recorder = std::make_unique<InputRecorder>(engine, input, &parts->recordFile);
        engine.AddModule(*parts->recorder);
    }

    // Tried before the window opens, so that a path that cannot be written ends the run at its
    // start and not at the frame of the shot.
    for (const ScreenshotRequest& s : options.screenshots) {
        std::string why;
        if (!CanWriteFile(s.path, why)) {
            if (error) *error = "the screenshot: " + why;
            return nullptr;
        }
    }
    // Stays null for a headless run without screenshots: no drawing module is made then, and
    // Finish has no shots to look at.
    Canvas* canvas = nullptr;
    if (!options.headless) {
        parts->window = GameWindow::Open(input, options.windowWidth, options.windowHeight, error);
        if (!parts->window) return nullptr;
        parts->window->SetWholeSteps(options.wholeSteps);
        parts->window->SetFullscreen(options.fullscreen);
        canvas = &parts->window->GetCanvas();
    } else if (!options.screenshots.empty()) {
        parts->headlessCanvas = Canvas::CreateSoftware(Canvas::kWidth, Canvas::kHeight, error);
        if (!parts->headlessCanvas) return nullptr;
        canvas = parts->headlessCanvas.get();
    }
    if (canvas) {
        parts->render = std::make_unique<RenderModule>(engine, *canvas, parts->window.get());
        for (const ScreenshotRequest& s : options.screenshots)
            parts->render->AddScreenshot(s.frame, s.path);
        // Touch buttons belong to live play; headless screenshots show the game alone.
        const InputSystem* touch = &input;
        if (parts->window) {
            parts->render->Drawer().AddOverlay(
                [touch](DrawContext& c) { touch->DrawTouchButtons(c); });
            input.SetTouchButtonsDrawn(true);
        }
        // The pointer stays good when the session takes Parts over, since only the unique_ptr
        // moves and not the object.
        DebugOverlay* debug = &parts->debug;
        parts->render->Drawer().AddOverlay([debug](DrawContext& c) { debug->Draw(c); });
        engine.AddModule(*parts->render);
    }
    // The constructor is private, which rules out make_unique here.
    return std::unique_ptr<MediaSession>(new MediaSession(std::move(parts)));
}

MediaSession::MediaSession(std::unique_ptr<Parts> parts) : m_parts(std::move(parts)) {}
// Defined here because destroying the unique_ptr needs the complete Parts.
MediaSession::~MediaSession() = default;

double MediaSession::FrameSeconds(double headlessStep) {
    return m_parts->window ? m_parts->window->FrameSeconds() : headlessStep;
}

bool MediaSession::Finish(std::string* error) {
    if (m_parts->window && Progress::Kept()) {
        // Starts from the stored settings so that the fields not touched here go back as they
        // were; the copy lets an unchanged window skip the store.
        PlayerSettings settings = Progress::Settings();
        const PlayerSettings before = settings;
        m_parts->window->WindowedSize(settings.windowWidth, settings.windowHeight);
        settings.fullscreen = m_parts->window->IsFullscreen();
        if (settings.windowWidth != before.windowWidth ||
            settings.windowHeight != before.windowHeight ||
            settings.fullscreen != before.fullscreen)
            Progress::SetSettings(settings);
    }
    bool recorded = true;
    // A stream keeps its failed state, so this catches a write that failed earlier in the run as
    // well as the flush itself.
    if (m_parts->recorder && !m_parts->recordFile.flush()) {
        if (error) *error = "cannot write the recording " + m_parts->recordPath;
        recorded = false;
    }
    if (!recorded) return false;
    if (!m_parts->render) return true;
    // One that the run ended before is named here; a shot that failed was logged when taken.
    const std::vector<std::string> unreached = m_parts->render->UnreachedScreenshots();
    // Only the first is named: with three unreached shots the line says "(and 2 more)".
    if (!unreached.empty()) {
        if (error)
            *error =
                "--screenshot " + unreached.front() +
                (unreached.size() > 1 ? " (and " + std::to_string(unreached.size() - 1) + " more)"
                                      : "") +
                ": not drawn, the run ended at frame " +
                std::to_string(m_parts->engine->GetClock().FrameCount());
        return false;
    }
    // A false from here leaves the error text untouched, so the caller must cope with a failure
    // that has no line.
    return m_parts->render->FailedScreenshots() == 0;
}

} // namespace sl
