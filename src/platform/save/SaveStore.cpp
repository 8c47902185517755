/*
 * Holds the save data in memory for the running scene and writes all of it out after each accepted
 * change. The constructor loads the file and registers the store with the scene's services, where
 * Current finds it; the destructor withdraws it.
 */
#include "platform/save/SaveStore.h"

#include "platform/scene/Scene.h"
#include "platform/time/ModuleHost.h"

#include <algorithm>

namespace sl {

// Loading goes through m_file, so it must be declared before m_data.
SaveStore::SaveStore(ModuleHost& host, std::string folder)
    : m_file(std::move(folder)), m_data(m_file.Load()), m_scene(host.GetScene()) {
    m_scene.GetServices().Set(this);
}

SaveStore::~SaveStore() {
    m_scene.GetServices().Withdraw(this);
}

SaveStore* SaveStore::Current() {
    const Scene* scene = Scene::Active();
    return scene ? scene->GetServices().Get<SaveStore>() : nullptr;
}

void SaveStore::RecordFinish(const std::string& level, double seconds, int blocks) {
    if (m_held || level.empty()) return;
    const auto found = m_data.levels.find(level);
    // Each value is improved on its own: 42.5 seconds with 12 blocks, then 40 with 15, leaves 40
    // and 12.
    LevelRecord record{seconds, blocks};
    if (found != m_data.levels.end()) {
        const LevelRecord& old = found->second;
        // A zero was never measured.
        if (old.bestSeconds > 0) record.bestSeconds = std::min(old.bestSeconds, seconds);
        if (old.fewestBlocks > 0) record.fewestBlocks = std::min(old.fewestBlocks, blocks);
    }
    m_data.levels[level] = record;
    Save();
}

void SaveStore::SetSettings(const PlayerSettings& settings) {
    if (m_held) return;
    m_data.settings = settings;
    Save();
}

void SaveStore::Save() {
    m_file.Store(m_data);
}

} // namespace sl
