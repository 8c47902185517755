#pragma once
// Which folder holds the game's data (project.json, scenes/, assets/).

#include <string>

namespace sl {

/// The share folder of an installed game, relative to the folder holding its binary.
std::string InstalledDataFolder(const std::string& binaryFolder);

/// The data folder to use: `projectOption` when given; else the share folder beside the
/// binary's bin folder (an installed game); else the working folder when it holds
/// project.json; else, only for a binary that runs inside its build tree, the source tree.
/// When none holds a project.json, the installed folder, so that the error names it.
std::string FindDataFolder(const std::string& projectOption);

} // namespace sl
