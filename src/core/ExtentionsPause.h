#pragma once
// The pause question asked for one scene object: objects on the GUI layer run through a pause,
// but nothing runs while the clock stands still.

namespace sl {

class GameObject;

class ExtentionsPause {
public:
    static bool Paused(const GameObject& object);
};

} // namespace sl
