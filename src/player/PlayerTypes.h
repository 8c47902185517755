#pragma once
// Makes the player and level classes known to the scene loader and adds the player's part of
// the trace's final state.

namespace sl {

void RegisterPlayerTypes();

} // namespace sl
