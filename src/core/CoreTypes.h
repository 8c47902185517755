#pragma once
// Makes the foundation's component classes known to the scene loader by name.

namespace sl {
void RegisterCoreTypes();
}
