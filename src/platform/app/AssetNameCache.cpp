/*
 * Keeps one scan for each combination of scene file, root folder and assets folder, and answers
 * from it while the paths it looked at still have the status recorded then. The check and any new
 * scan run under one mutex, so calls from several threads wait for one another.
 */
#include "platform/app/AssetNameCache.h"

#include <sys/stat.h>

namespace sl {

AssetNameCache::AssetNameCache() = default;
AssetNameCache::~AssetNameCache() = default;

AssetNameCache::Stamp AssetNameCache::Stamp::Of(const std::string& path) {
    struct stat st {};
    // Two failed lookups compare equal, so a path that is still missing does not force a new scan.
    if (::stat(path.c_str(), &st) != 0) return {};
    const auto nanos = [](const timespec& t) {
        return static_cast<long long>(t.tv_sec) * 1'000'000'000LL + t.tv_nsec;
    };
    return {true,
            static_cast<unsigned long long>(st.st_dev),
            static_cast<unsigned long long>(st.st_ino),
            static_cast<unsigned long long>(st.st_mode),
            static_cast<unsigned long long>(st.st_size),
            nanos(st.st_mtim),
            nanos(st.st_ctim)};
}

bool AssetNameCache::Scan::Current() const {
    for (const auto& [path, stamp] : looked)
        if (Stamp::Of(path) != stamp) return false;
    return true;
}

AssetNames AssetNameCache::Names(const std::string& sceneFile, const std::string& rootDir,
                                 const std::string& assetsDir) {
    // The '\0' separators keep different folders apart: "a" with "bc" and "ab" with "c" would
    // otherwise share a key.
    std::string key = sceneFile;
    ((key += '\0') += rootDir) += '\0';
    key += assetsDir;
    const std::lock_guard lock(m_mutex);
    if (const auto kept = m_scans.find(key); kept != m_scans.end() && kept->second.Current()) {
        ++m_reused;
        return kept->second.names;
    }
    // Each stamp is taken before its file is looked at: one that changes while it is read has
    // a later stamp than the kept one, and is scanned again next time.
    Scan scan;
    scan.names = ScanAssetNames(sceneFile, rootDir, assetsDir, [&](const std::string& path) {
        scan.looked.emplace_back(path, Stamp::Of(path));
    });
    AssetNames names = scan.names;
    m_scans.insert_or_assign(std::move(key), std::move(scan));
    return names;
}

size_t AssetNameCache::Reused() const {
    const std::lock_guard lock(m_mutex);
    return m_reused;
}

} // namespace sl
