#pragma once
// The names a scene's load decodes ahead, kept by scene file for the engine's later loads of
// the same scene (a restart, each rewind step): instead of reading the scene file and every
// file it leads to again, a load looks at each one's status on disk, and scans afresh when any
// of them changed, appeared or went since, so an edit made during a run is seen at the next
// load as before.

#include "platform/app/AssetsAhead.h"

#include <cstddef>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace sl {

class AssetNameCache {
public:
    AssetNameCache();
    ~AssetNameCache();
    AssetNameCache(const AssetNameCache&) = delete;
    AssetNameCache& operator=(const AssetNameCache&) = delete;

    /// What ScanAssetNames gives for these folders, from the last scan of `sceneFile` while
    /// none of the files it looked at has changed on disk. Safe from any thread.
    AssetNames Names(const std::string& sceneFile, const std::string& rootDir,
                     const std::string& assetsDir);
    /// How many calls were answered without a scan.
    size_t Reused() const;

    /// A file's status as the disk gives it: what it is, where, how long, and when its content
    /// or status last changed (a file that is absent or cannot be looked at has its own).
    struct Stamp {
        bool found = false;
        unsigned long long device = 0, inode = 0, mode = 0, size = 0;
        long long modified = 0, changed = 0; // nanoseconds
        bool operator==(const Stamp&) const = default;
        static Stamp Of(const std::string& path);
    };

private:
    struct Scan {
        AssetNames names;
        std::vector<std::pair<std::string, Stamp>> looked;
        bool Current() const;
    };

    mutable std::mutex m_mutex;
    std::map<std::string, Scan> m_scans;
    size_t m_reused = 0;
};

} // namespace sl
