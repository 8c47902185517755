#pragma once
// The level check (`--check`): loads every scene of the project's list in turn and runs the
// rules that the game registers on each loaded scene. The engine knows only the loop; what
// makes a scene right is the game's business, so it adds its rules at start-up.

#include <functional>
#include <string>
#include <vector>

namespace sl {

class Engine;
class Project;
class Scene;

/// What a rule sees: the project, the scene's name in the list, and the loaded scene.
struct LevelCheckContext {
    const Project& project;
    const std::string& sceneName;
    Scene& scene;
};

/// A rule adds one line per fault it finds (without the scene's name; the check prefixes it).
using LevelRule = std::function<void(const LevelCheckContext&, std::vector<std::string>& faults)>;

/// Adds a rule run on every scene that loads.
void AddLevelRule(LevelRule rule);

/// Checks every scene of `project` in `engine`; writes one line per fault to stderr and a
/// summary line to stdout. Returns 0 when all is well, 2 when any fault was found.
int RunLevelCheck(Engine& engine, const Project& project);

} // namespace sl
