#pragma once
// The project settings (project.json): layer names, which layers collide, physics and timing
// settings, input bindings and the list of scenes. A scene name is only ever looked up in this
// list, so a name from level data can never reach a file outside scenes/.

#include "platform/data/LayerTable.h"
#include "platform/math/Vec.h"
#include "platform/scene/DataNode.h" // LoadError

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sl {

struct SceneEntry {
    std::string name;
    std::string file; // relative to the project's scenes/ folder
};

class Project {
public:
    LayerTable layers;
    /// Bit b of collisionMasks[a] is set when layer a collides with layer b (symmetric).
    std::array<uint32_t, LayerTable::kCount> collisionMasks;
    float pixelsPerUnit = 1;
    float fixedStep = 1.0f / 60.0f;
    Vec2 gravity{0, -9.81f * 32.0f}; // world units per second squared
    int velocityIterations = 8;
    int positionIterations = 3;
    /// The "bindings" value as JSON text, for the input layer to read; empty when absent.
    std::string bindingsJson;
    std::string firstScene;
    std::vector<SceneEntry> scenes;

    /// Every layer collides with every other.
    Project();

    /// Reads `projectDir`/project.json; any fault throws LoadError with one line.
    static Project Load(const std::string& projectDir);

    const std::string& Dir() const { return m_dir; }
    std::string ScenesDir() const;
    std::string ScenePath(const SceneEntry& entry) const;
    const SceneEntry* FindScene(std::string_view name) const;
    /// The listed scene whose file is `path` (the same file, however it is spelt), or null.
    const SceneEntry* FindSceneFile(const std::string& path) const;
    int LayerByName(std::string_view name) const { return layers.Find(name); }
    bool LayersCollide(int a, int b) const;

private:
    std::string m_dir;
};

} // namespace sl
