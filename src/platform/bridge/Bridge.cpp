#include "platform/bridge/Bridge.h"

#include "platform/app/Trace.h"
#include "platform/base/Log.h"

#include <string>

namespace sl {

void Bridge::Notify(std::string_view name) {
    Trace::Event("notify", [&](TraceRecord& r) { r.Set("name", name); });
    // Some notifications come every frame a button is held; only a debug build logs them.
    if (Log::IsDebugBuild()) Log::Info("Bridge notification: " + std::string(name));
}

} // namespace sl
