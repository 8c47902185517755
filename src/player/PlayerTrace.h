#pragma once
// What the player adds to the trace's final `state`: its position, whether it crouches, and
// whether it died or won. The body's own writer adds the block count and maximum.

namespace sl {

/// Call once at start-up (a repeat writes the same fields again, harmlessly).
void AddPlayerStateWriter();

} // namespace sl
