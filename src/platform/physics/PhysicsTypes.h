#pragma once
// Makes the physics component classes known to the scene loader by name.

namespace sl {
void RegisterPhysicsTypes();
}
