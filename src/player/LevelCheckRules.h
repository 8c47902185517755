#pragma once
// The game's rules for the level check (`--check`): what every scene of the game must hold.

namespace sl {

/// Adds the game's rules to the level check; call once at start-up.
void RegisterLevelCheckRules();

} // namespace sl
