/*
 * Draws the scene into the canvas, then hands it to the presenter or, without one, saves it as PNG
 * files. Screenshots wait in a multimap keyed by frame number, so one frame can have several.
 * Entries stay there after use; the clock's frame count tells which are due.
 */
#include "platform/render/RenderModule.h"

#include "platform/base/Log.h"
#include "platform/render/Canvas.h"
#include "platform/scene/Scene.h"
#include "platform/time/Clock.h"
#include "platform/time/ModuleHost.h"

namespace sl {

RenderModule::RenderModule(ModuleHost& host, Canvas& canvas, Presenter* presenter)
    : m_host(host), m_canvas(canvas), m_presenter(presenter) {}

void RenderModule::AddScreenshot(uint64_t frame, std::string path) {
    m_screenshots.emplace(frame, std::move(path));
}

std::vector<std::string> RenderModule::UnreachedScreenshots() const {
    std::vector<std::string> unreached;
    const uint64_t last = m_host.GetClock().FrameCount();
    // Starts past the last frame itself: with requests for frames 5 and 9 and a count of 5, just 9
    // is listed.
    for (auto it = m_screenshots.upper_bound(last); it != m_screenshots.end(); ++it)
        unreached.push_back(std::to_string(it->first) + ":" + it->second);
    return unreached;
}

void RenderModule::Fail(const std::string& error) {
    ++m_failed;
    Log::Error(error);
}

void RenderModule::Draw() {
    const uint64_t frame = m_host.GetClock().FrameCount();
    const auto [first, last] = m_screenshots.equal_range(frame);
    if (!m_presenter && first == last) return;
    m_drawer.Draw(m_host.GetScene(), m_canvas);
    std::string error;
    if (m_presenter) {
        // With screenshots due, the loop below presents once for each, so this plain call is for
        // frames without one.
        if (first == last) m_presenter->Present(m_canvas, nullptr, &error);
        for (auto it = first; it != last; ++it)
            if (!m_presenter->Present(m_canvas, &it->second, &error)) {
                Fail(error);
            }
        return;
    }
    for (auto it = first; it != last; ++it)
        if (!m_canvas.SavePng(it->second, &error)) {
            Fail(error);
        }
}

} // namespace sl
