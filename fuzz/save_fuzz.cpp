// The save file on arbitrary text: whatever it holds, what loads is within the settings' ranges,
// and the player's remapped controls it carries lie over the game's bindings without a fault.
#include "platform/base/Log.h"
#include "platform/input/ControlRemap.h"
#include "platform/save/SaveFile.h"

#include "FuzzFile.h"

#include <cmath>
#include <cstdlib>

namespace {

bool Volume(const std::optional<float>& v) {
    return !v || (std::isfinite(*v) && *v >= 0 && *v <= 1);
}

bool Inside(const sl::SaveData& d) {
    const sl::PlayerSettings& s = d.settings;
    bool ok =
        Volume(s.musicVolume) && Volume(s.soundVolume) && s.windowWidth >= 0 &&
        s.windowHeight >= 0 && (s.scaling == sl::Scaling::Whole || s.scaling == sl::Scaling::Fit) &&
        (s.touchButtons == sl::TouchButtons::Auto || s.touchButtons == sl::TouchButtons::Always ||
         s.touchButtons == sl::TouchButtons::Never);
    for (const auto& [name, r] : d.levels)
        ok = ok && std::isfinite(r.bestSeconds) && r.bestSeconds >= 0 && r.fewestBlocks >= 0;
    for (const sl::RemappedControl& c : s.controls)
        ok = ok && c.control.side >= -1 && c.control.side <= 1;
    return ok;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    sl::Log::SetSink([](sl::LogLevel, std::string_view) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    sl::fuzz::WriteInput(sl::SaveFile::kFileName, data, size);
    const sl::SaveData loaded = sl::SaveFile(sl::fuzz::TempDir()).Load();
    if (!Inside(loaded)) std::abort();
    (void)sl::ApplyRemapped(sl::Bindings::Defaults(), loaded.settings.controls, "fuzz save");
    return 0;
}
