#pragma once
// What the game remembers between runs: the finished levels and the player's settings.

#include "platform/input/ControlRemap.h"
#include "platform/input/TouchVisibility.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace sl {

struct LevelRecord {
    double bestSeconds = 0; // the fastest finish
    int fewestBlocks = 0;   // the fewest body blocks at a finish
};

enum class Scaling { Whole, Fit };
enum class TouchButtons { Auto, Always, Never };

inline TouchMode ToTouchMode(TouchButtons setting) {
    constexpr TouchMode kModes[] = {TouchMode::Auto, TouchMode::Always, TouchMode::Never};
    return kModes[static_cast<int>(setting)];
}

struct PlayerSettings {
    // 0..1; none until the player sets one: the project's mix (its audio system's volumes).
    std::optional<float> musicVolume;
    std::optional<float> soundVolume;
    bool fullscreen = false;
    int windowWidth = 0, windowHeight = 0; // 0: the default size
    Scaling scaling = Scaling::Whole;
    TouchButtons touchButtons = TouchButtons::Auto;
    std::vector<RemappedControl> controls; // the player's remapped controls
};

struct SaveData {
    static constexpr int kVersion = 1;
    std::map<std::string, LevelRecord> levels; // by scene name
    PlayerSettings settings;
};

} // namespace sl
