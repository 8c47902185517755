#pragma once
// Frame step 5, drawing: the scene into the canvas, then onto the screen. A window draws every
// frame; a headless run draws only the frames it takes screenshots of.

#include "platform/base/EngineModule.h"
#include "platform/render/SceneDrawer.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace sl {

class Canvas;
class ModuleHost;

/// Shows a drawn canvas (the window); a screenshot then shows what the window shows.
class Presenter {
public:
    virtual ~Presenter() = default;
    virtual bool Present(Canvas& canvas, const std::string* screenshot, std::string* error) = 0;
};

class RenderModule : public EngineModule {
public:
    RenderModule(ModuleHost& host, Canvas& canvas, Presenter* presenter);

    /// Draws frame `frame` (counted from 1) to a PNG at `path`.
    void AddScreenshot(uint64_t frame, std::string path);
    SceneDrawer& Drawer() { return m_drawer; }
    /// How many screenshots could not be written (each was logged).
    int FailedScreenshots() const { return m_failed; }
    /// The screenshots of frames after the one drawn last, "N:FILE" each: the run ended first.
    std::vector<std::string> UnreachedScreenshots() const;

    ModulePhase Phase() const override { return ModulePhase::Draw; }
    void Draw() override;

private:
    void Fail(const std::string& error);

    ModuleHost& m_host;
    Canvas& m_canvas;
    Presenter* m_presenter;
    SceneDrawer m_drawer;
    std::multimap<uint64_t, std::string> m_screenshots;
    int m_failed = 0;
};

} // namespace sl
