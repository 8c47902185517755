#pragma once
// Everything the game adds to the engine, in one call shared by the game binary and the
// benchmarks: every component class the levels name, the level check's rules, and the
// controls that a run adds before its first scene (restart, pause, volumes, rewind).

namespace sl {

void RegisterGameTypes();

} // namespace sl
