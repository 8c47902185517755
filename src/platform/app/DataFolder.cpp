#include "platform/app/DataFolder.h"

#include "platform/app/Platform.h"

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

namespace sl {
namespace {

bool HoldsProject(const fs::path& dir) {
    std::error_code ec;
    return fs::is_regular_file(dir / "project.json", ec);
}

// True when `inner` is `outer` or lies below it, after resolving links.
bool Within(const fs::path& inner, const fs::path& outer) {
    std::error_code ec;
    const fs::path a = fs::weakly_canonical(inner, ec);
    const fs::path b = fs::weakly_canonical(outer, ec);
    if (ec || b.empty()) return false;
    const auto end = std::distance(b.begin(), b.end());
    return std::distance(a.begin(), a.end()) >= end && std::equal(b.begin(), b.end(), a.begin());
}

} // namespace

std::string InstalledDataFolder(const std::string& binaryFolder) {
    return (fs::path(binaryFolder) / SL_INSTALL_DATA_FROM_BIN).lexically_normal().string();
}

std::string FindDataFolder(const std::string& projectOption) {
    if (!projectOption.empty()) return projectOption;
    const std::string base = Platform::BasePath();
    const std::string installed = base.empty() ? "" : InstalledDataFolder(base);
    if (!installed.empty() && HoldsProject(installed)) return installed;
    if (HoldsProject(".")) return ".";
    // The source tree is known only to binaries that have not left their build tree.
    if (!base.empty() && Within(base, SL_BUILD_DIR)) return SL_SOURCE_DIR;
    return installed.empty() ? "." : installed;
}

} // namespace sl
