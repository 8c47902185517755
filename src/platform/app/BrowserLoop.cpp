#include "platform/app/BrowserLoop.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace sl {

#ifdef __EMSCRIPTEN__
namespace {

struct BrowserFrames {
    std::function<bool()> frame;
    std::function<void()> end;
};

void OnAnimationFrame(void* arg) {
    auto* loop = static_cast<BrowserFrames*>(arg);
    if (loop->frame()) return;
    emscripten_cancel_main_loop();
    loop->end();
    delete loop;
}

} // namespace

void RunFrames(std::function<bool()> frame, std::function<void()> end) {
    // Owned by the loop until its end. 0 frames a second: the browser's own rate; no endless
    // loop is simulated, so the start-up returns (the runtime stays up for the frames).
    auto* loop = new BrowserFrames{std::move(frame), std::move(end)};
    emscripten_set_main_loop_arg(OnAnimationFrame, loop, 0, 0);
}

#else

void RunFrames(std::function<bool()> frame, std::function<void()> end) {
    while (frame()) {
    }
    end();
}

#endif

} // namespace sl
