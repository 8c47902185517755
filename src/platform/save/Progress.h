#pragma once
// What the game remembers, read and changed from anywhere: the levels finished and the
// player's settings, in the running game's save store. Without one nothing is remembered.

#include "platform/save/SaveData.h"

#include <string>

namespace sl {

class Progress {
public:
    /// True when the run keeps a save file.
    static bool Kept();
    static bool AnyFinished();
    /// The record of a finished level, or nullptr.
    static const LevelRecord* Finished(const std::string& level);
    /// Records a finish (a better time and fewer blocks replace the old) and saves.
    static void RecordFinish(const std::string& level, double seconds, int blocks);
    static PlayerSettings Settings();
    static void SetSettings(const PlayerSettings& settings);
    /// Refuses changes while a level is played again unseen.
    static void SetHeld(bool held);
};

} // namespace sl
