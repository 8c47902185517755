#pragma once
// Makes the game's audio component classes known to the scene loader by name.

namespace sl {
void RegisterAudioTypes();
}
