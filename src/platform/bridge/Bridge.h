#pragma once
// The bridge to the host application: the game notifies it by name at fixed moments of play
// ("ShowCtrl", "ShowDie", "ShowStartGame"). On desktop a notification becomes a `notify` trace
// event, and a debug log line in a debug build. Nothing comes back.

#include <string_view>

namespace sl {

class Bridge {
public:
    static void Notify(std::string_view name);
};

} // namespace sl
