#pragma once
// The project's settings as each engine module takes them.

#include "platform/physics/PhysicsSettings.h"

namespace sl {

class Project;

/// Gravity, iterations, layer names and the collision matrix of `project` (the defaults
/// without one).
PhysicsSettings PhysicsSettingsFor(const Project* project);

/// Points the sound and sprite libraries at the project's assets/ folder, with its pixels per
/// unit for sprites.
void UseProjectAssets(const Project& project);

} // namespace sl
