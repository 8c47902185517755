#pragma once
// The flat API through which game code reaches the running engine: scene loading by name, the
// active scene's name, quitting and focus. Each call is a no-op without an engine.

#include <string>
#include <string_view>
#include <vector>

namespace sl {

class Application {
public:
    static void Quit();
    static bool HasFocus();
};

class SceneManager {
public:
    /// Loads a scene of the project's list at the end of the frame; false for an unknown name,
    /// which is logged naming `asker` (who asked for it, for the level author) when given.
    static bool LoadScene(const std::string& name, std::string_view asker = {});
    /// The same, but a scene that cannot load (unknown, or a file that fails) gives one error
    /// line and the project's first scene instead.
    static bool LoadSceneOrFirst(const std::string& name, std::string_view asker = {});
    /// Loads the running scene again at the end of the frame, from its list entry or its file.
    static void ReloadActiveScene();
    static std::string ActiveSceneName();
    /// The levels: the scenes of the project's list whose files lie in scenes/levels/, in the
    /// list's order (the title and the ending are not levels).
    static std::vector<std::string> LevelNames();
    /// The running scene's place in the project's list (the first is 0); -1 when it is not
    /// in the list (a file from the command line) or there is no project.
    static int ActiveSceneIndex();
};

} // namespace sl
