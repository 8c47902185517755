#pragma once
// Decoding a scene's sprite sheets and sounds before the scene is read, all at once on a few
// threads, so that reading it (which asks for them one at a time) finds them decoded. The
// files are found by their names in the scene file's text and in the texts of the files it
// names (its templates, theirs, animation controllers): a name found that the scene does not
// use costs a decoding and nothing else, one missed is decoded when asked for, as it was
// before. What the scene gets is the same either way: the libraries keep only what decoded,
// and a file that does not is decoded again, and its fault logged, where it is asked for.

#include <string>

namespace sl {

class JobPool;

/// Decodes ahead on `pool` the sheets and sounds named in `sceneFile` and in the JSON files it
/// names (relative to `rootDir` or to the assets folder) that are not loaded yet.
void DecodeAssetsAhead(const std::string& sceneFile, const std::string& rootDir, JobPool& pool);

} // namespace sl
