/*
 * Feeds made-up input into SDL, so that it reaches the game the way a device's input would. Keys,
 * fingers, the mouse and window events are filled in by hand and pushed onto SDL's event queue.
 * Controllers work differently: AttachPad creates a virtual joystick, and the pad methods set its
 * state and leave SDL to produce the events. Those methods find the joystick by the handle
 * AttachPad returned, through the map that Pads() holds, and do nothing for an unknown handle.
 */
#include "platform/input/EventInjector.h"

#include "platform/base/Log.h"
#include "platform/input/SdlKeys.h"

#include <algorithm>
#include <map>

namespace sl {
namespace {

struct VirtualPad {
    SDL_Joystick* joystick = nullptr;
    SDL_JoystickID instance = -1;
};

std::map<int, VirtualPad>& Pads() {
    static std::map<int, VirtualPad> pads;
    return pads;
}

void Push(SDL_Event& e) {
    e.common.timestamp = SDL_GetTicks();
    // SDL copies the event into its queue, so the callers may pass a local one.
    SDL_PushEvent(&e);
}

void FingerEvent(Uint32 type, int64_t finger, float x, float y) {
    SDL_Event e{};
    e.type = type;
    // The fingers share one touch device and are told apart by `fingerId`.
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    e.tfinger.pressure = 1;
    Push(e);
}

void MouseEvent(Uint32 which, int x, int y, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.which = which;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
    Push(e);
}

} // namespace

void EventInjector::Key(sl::Key key, bool down, bool repeat) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat ? 1 : 0;
    // Just the scancode is filled in; the key symbol stays 0, so a reader of these events must go
    // by the scancode.
    e.key.keysym.scancode = ScancodeOf(key);
    Push(e);
}

void EventInjector::Finger(int64_t finger, float x, float y, bool down) {
    FingerEvent(down ? SDL_FINGERDOWN : SDL_FINGERUP, finger, x, y);
}

void EventInjector::FingerMove(int64_t finger, float x, float y) {
    FingerEvent(SDL_FINGERMOTION, finger, x, y);
}

void EventInjector::Mouse(int x, int y, bool down) {
    MouseEvent(0, x, y, down);
}

void EventInjector::TouchMouse(int x, int y, bool down) {
    // SDL marks mouse events it makes out of touches with this id, so a handler can tell them from
    // a real mouse, which Mouse stands for with id 0.
    MouseEvent(SDL_TOUCH_MOUSEID, x, y, down);
}

void EventInjector::FocusLost() {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    Push(e);
}

void EventInjector::Quit() {
    SDL_Event e{};
    e.type = SDL_QUIT;
    Push(e);
}

int EventInjector::AttachPad() {
    // A pad may be plugged in before the input system starts its controllers; the joystick
    // subsystem is held for it until it is detached.
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) {
        Log::Error(std::string("virtual controller: ") + SDL_GetError());
        return -1;
    }
    const int index = SDL_JoystickAttachVirtual(
        SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
    SDL_Joystick* joystick = index >= 0 ? SDL_JoystickOpen(index) : nullptr;
    if (!joystick) {
        Log::Error(std::string("virtual controller: ") + SDL_GetError());
        // Gives back the hold taken above, as no handle is returned through which DetachPad could
        // do it.
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
        return -1;
    }
    // Handles count up and are not reused, so one kept after DetachPad finds nothing instead of
    // another pad.
    static int next = 0;
    const int handle = next++;
    Pads()[handle] = {joystick, SDL_JoystickInstanceID(joystick)};
    return handle;
}

void EventInjector::DetachPad(int pad) {
    auto it = Pads().find(pad);
    if (it == Pads().end()) return;
    // Copied out before the erase, which ends the life of the map entry.
    const SDL_JoystickID instance = it->second.instance;
    SDL_JoystickClose(it->second.joystick);
    Pads().erase(it);
    // A device index can shift as joysticks come and go, so the one from AttachPad is not kept;
    // the instance id finds the current index.
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_JoystickGetDeviceInstanceID(i) == instance) SDL_JoystickDetachVirtual(i);
    // Releases the hold AttachPad took. A second detach of the same handle returns early above and
    // so does not release it twice.
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

std::string EventInjector::PadGuid(int pad) {
    auto it = Pads().find(pad);
    if (it == Pads().end()) return {};
    SDL_JoystickGUID guid = SDL_JoystickGetGUID(it->second.joystick);
    // Bytes 2 and 3 hold a checksum of the name, which mapping files leave out.
    guid.data[2] = guid.data[3] = 0;
    // 32 hex digits for the 16 bytes, and the closing zero.
    char text[33] = {};
    SDL_JoystickGetGUIDString(guid, text, sizeof text);
    return text;
}

void EventInjector::PadButton(int pad, sl::PadButton button, bool down) {
    auto it = Pads().find(pad);
    if (it == Pads().end()) return;
    SDL_JoystickSetVirtualButton(it->second.joystick, SdlButtonOf(button), down ? 1 : 0);
    // Queued at once, so a press and a release before the next frame arrive as two events, as
    // a real pad's reports do.
    SDL_JoystickUpdate();
}

void EventInjector::PadAxis(int pad, sl::PadAxis axis, float value) {
    auto it = Pads().find(pad);
    if (it == Pads().end()) return;
    // Callers give y as positive upwards; SDL's stick axes are positive downwards.
    if (axis == sl::PadAxis::LeftY || axis == sl::PadAxis::RightY) value = -value;
    const float clamped = std::clamp(value, -1.0f, 1.0f);
    // Clamping first keeps the product within Sint16: 1 gives 32767, -1 gives -32767, and 3 also
    // gives 32767.
    SDL_JoystickSetVirtualAxis(it->second.joystick, SdlAxisOf(axis),
                               static_cast<Sint16>(clamped * 32767.0f));
}

} // namespace sl
