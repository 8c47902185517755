#pragma once
// Whether a file named inside a folder (a scene in scenes/, a template beside its scene, a
// sprite or sound in assets/) really lies there: a symbolic link that leads out of the folder
// is refused, as a ".." in the name is.

#include <string>

namespace sl {

/// True when `path`, with every symbolic link resolved, lies inside `folder` (also resolved).
/// A path that does not exist is judged by the part of it that does; one the system cannot
/// resolve at all is let through, since it cannot be opened either.
bool StaysInside(const std::string& folder, const std::string& path);

} // namespace sl
