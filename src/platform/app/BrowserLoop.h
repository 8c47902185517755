#pragma once
// The frame loop's owner. A desktop run loops itself; in a browser page the browser calls each
// frame (one per display refresh) and nothing may block it, and there are no threads.

#include <functional>

namespace sl {

#ifdef __EMSCRIPTEN__
inline constexpr bool kInBrowser = true;
#else
inline constexpr bool kInBrowser = false;
#endif

/// Calls `frame` until it returns false, then `end` once. In a browser this returns at once and
/// the calls come later, from the page's animation frames: what they use must be owned by the
/// functions (the caller's stack is gone by then).
void RunFrames(std::function<bool()> frame, std::function<void()> end);

} // namespace sl
