#pragma once
// Makes the engine's own component classes known to the scene loader by name.

namespace sl {
void RegisterPlatformTypes();
}
