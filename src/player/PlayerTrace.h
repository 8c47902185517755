#pragma once
// What the player adds to the trace's final `state`: its position, whether it crouches, and
// whether it died or won. The body's own writer adds the block count and maximum.

namespace sl {

/// Adds the player's part of the final state, once for the process: a repeated call adds
/// nothing.
void AddPlayerStateWriter();

} // namespace sl
