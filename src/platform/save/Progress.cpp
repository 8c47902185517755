/*
 * Forwards each call to the save store of the active scene, looked up afresh every time, so
 * nothing is cached here. Without a store, reads answer with empty or default values and writes
 * are dropped silently.
 */
#include "platform/save/Progress.h"

#include "platform/save/SaveStore.h"

namespace sl {

bool Progress::Kept() {
    return SaveStore::Current() != nullptr;
}

bool Progress::AnyFinished() {
    const SaveStore* store = SaveStore::Current();
    return store && !store->Data().levels.empty();
}

// The result points at the store's own record, not at a copy, so it must not be kept beyond the
// store's life.
const LevelRecord* Progress::Finished(const std::string& level) {
    const SaveStore* store = SaveStore::Current();
    if (!store) return nullptr;
    const auto found = store->Data().levels.find(level);
    return found == store->Data().levels.end() ? nullptr : &found->second;
}

void Progress::RecordFinish(const std::string& level, double seconds, int blocks) {
    if (SaveStore* store = SaveStore::Current()) store->RecordFinish(level, seconds, blocks);
}

PlayerSettings Progress::Settings() {
    const SaveStore* store = SaveStore::Current();
    return store ? store->Data().settings : PlayerSettings{};
}

void Progress::SetSettings(const PlayerSettings& settings) {
    if (SaveStore* store = SaveStore::Current()) store->SetSettings(settings);
}

void Progress::SetHeld(bool held) {
    if (SaveStore* store = SaveStore::Current()) store->SetHeld(held);
}

} // namespace sl
