#pragma once
// The save data of the running game and its file. The game reads and changes it through the
// Progress facade; every change is written at once.

#include "platform/save/SaveData.h"
#include "platform/save/SaveFile.h"

#include <string>

namespace sl {

class ModuleHost;
class Scene;

class SaveStore {
public:
    /// Reads the file in `folder`, for the game that `host` runs. A run that keeps nothing
    /// (--no-save, headless without --save-dir) makes no store at all.
    SaveStore(ModuleHost& host, std::string folder);
    ~SaveStore();
    SaveStore(const SaveStore&) = delete;
    SaveStore& operator=(const SaveStore&) = delete;

    /// The store of the engine at work (see Scene::Active), or nullptr.
    static SaveStore* Current();

    const SaveData& Data() const { return m_data; }
    /// Records a finished level, keeping the better time and the fewer blocks; saves.
    void RecordFinish(const std::string& level, double seconds, int blocks);
    void SetSettings(const PlayerSettings& settings);
    /// While held (a level played again unseen), changes are refused.
    void SetHeld(bool held) { m_held = held; }
    const std::string& Path() const { return m_file.Path(); }

private:
    void Save();

    SaveFile m_file;
    SaveData m_data;
    bool m_held = false;
    Scene& m_scene; // whose services it is one of
};

} // namespace sl
