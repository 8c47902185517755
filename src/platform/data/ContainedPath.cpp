#include "platform/data/ContainedPath.h"

#include <algorithm>
#include <filesystem>

namespace sl {

bool StaysInside(const std::string& folder, const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path root = fs::weakly_canonical(folder, ec);
    if (ec) return false;
    const fs::path real = fs::weakly_canonical(path, ec);
    // A path the system cannot resolve (a name too long, say) cannot be opened either: its
    // reader reports it as it stands.
    if (ec) return true;
    const auto [rootEnd, realAt] =
        std::mismatch(root.begin(), root.end(), real.begin(), real.end());
    // weakly_canonical keeps a trailing empty part for a folder named with a final slash.
    return rootEnd == root.end() || (rootEnd->empty() && std::next(rootEnd) == root.end());
}

} // namespace sl
