#pragma once
// Decoding a scene's sprite sheets and sounds before the scene is read, all at once on a few
// threads, so that reading it (which asks for them one at a time) finds them decoded. The
// files are found by their names in the scene file's text and in the texts of the files it
// names (its templates, theirs, animation controllers): a name found that the scene does not
// use costs a decoding and nothing else, one missed is decoded when asked for, as it was
// before. What the scene gets is the same either way: the libraries keep only what decoded,
// and a file that does not is decoded again, and its fault logged, where it is asked for.

#include <functional>
#include <string>
#include <vector>

namespace sl {

class AssetNameCache;
class JobPool;

/// The sheets and sounds named in a scene file and in the JSON files it leads to.
struct AssetNames {
    std::vector<std::string> sheets, sounds;
    bool operator==(const AssetNames&) const = default;
};

/// Told of each path the scan is about to look at (to read it, or to find it missing).
using LookHook = std::function<void(const std::string& path)>;

/// Reads `sceneFile` and the JSON files it names (relative to `rootDir` or to `assetsDir`) for
/// the names of sheets and sounds.
AssetNames ScanAssetNames(const std::string& sceneFile, const std::string& rootDir,
                          const std::string& assetsDir, const LookHook& look = {});

/// Decodes ahead on `pool` the sheets and sounds named in `sceneFile` and in the JSON files it
/// names (relative to `rootDir` or to the assets folder) that are not loaded yet; the names
/// come from `cache` when given.
void DecodeAssetsAhead(const std::string& sceneFile, const std::string& rootDir, JobPool& pool,
                       AssetNameCache* cache = nullptr);

} // namespace sl
