#pragma once
// Private to the engine layer: something that wants to see every SDL event the input system
// polls (the window, for resizing and fullscreen).

#include <SDL.h>

namespace sl {

class EventListener {
public:
    virtual ~EventListener() = default;
    virtual void OnEvent(const SDL_Event& event) = 0;
};

} // namespace sl
