#pragma once
// Naive players: fixed ways of pressing the game's buttons that a new player might try without
// understanding a level (walking and jumping on a beat, zig-zagging, holding one grow button,
// mashing buttons at random). A level that one of them finishes does not need its idea.

#include "platform/input/InputScript.h"

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace sl::naive {

/// What a player holds during one frame: buttons by name and axis values.
struct Hold {
    std::set<std::string> buttons;
    std::map<std::string, float> axes;
};

struct NaivePlayer {
    std::string name;
    /// Button and axis events for play frames 1..frames, then one frame that lets go of all.
    std::vector<InputEvent> events;
};

/// Fills in what is held on a play frame (counted from 1); called for frames in rising order.
using Play = std::function<void(int frame, Hold& hold)>;

/// The events that make `play` happen for `frames` frames, releasing everything at frames + 1.
std::vector<InputEvent> Record(const Play& play, int frames);

/// The game's buttons and axes as the players see them.
struct Controls {
    std::vector<std::string> playButtons;  // those that act in a level
    std::vector<std::string> otherButtons; // restart, pause, rewind, volume
    std::vector<std::string> axes;
    std::string walkAxis = "Horizontal";
};

/// Every naive player, each playing for `frames` frames.
std::vector<NaivePlayer> NaivePlayers(const Controls& controls, int frames);

} // namespace sl::naive
