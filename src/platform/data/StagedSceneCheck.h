#pragma once
// The checks of a scene file that need the whole file loaded: each component's own checks
// (sizes after the parents' scale, references to the own body) and templates that would be
// copied without end. Play and `--check` load through this one path, so they refuse alike.

#include <string>

namespace sl {

class Scene;

/// Runs the checks over the objects `file` made in `staged`; the first fault throws LoadError
/// with one line naming the file, the object path, the component and the field.
void CheckStagedScene(const Scene& staged, const std::string& file);

} // namespace sl
