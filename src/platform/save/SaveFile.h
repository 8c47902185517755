#pragma once
// The save file: one JSON file with a version number in a folder of its own. Reading checks
// every value; writing replaces the file atomically, so a kill at any moment leaves the old
// file or the new one.

#include "platform/save/SaveData.h"

#include <string>

namespace sl {

class SaveFile {
public:
    static constexpr const char* kFileName = "save.json";

    /// The file in `folder` (made when missing, at the first write).
    explicit SaveFile(std::string folder);

    /// The saved data. A missing file gives the defaults. A file that does not parse, lacks
    /// its version or has a newer one is moved aside to `.bad` with one warning line, and the
    /// defaults are used. A value out of range or of the wrong kind keeps its default; an
    /// unknown field is ignored; each with a warning line.
    SaveData Load() const;
    /// Writes `data` through a temporary file in the same folder, flushed to the disk, then
    /// renamed over the file. False, with one error line, when that fails.
    bool Store(const SaveData& data) const;

    const std::string& Path() const { return m_path; }

private:
    std::string m_folder, m_path;
};

} // namespace sl
