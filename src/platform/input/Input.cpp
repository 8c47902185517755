/*
 * Forwards static reads to the input system of the active scene, looked up afresh on each call, so
 * a change of scene shows at the next read. Names go to the system's layer, keys to its key state,
 * and pointer and device questions to the system itself. Without a system each function returns
 * its own neutral answer.
 */
#include "platform/input/Input.h"

#include "platform/input/ControlWords.h"
#include "platform/input/InputSystem.h"
#include "platform/input/Keyboard.h"

namespace sl {

float Input::GetAxis(std::string_view name, CallSite where) {
    const InputSystem* s = InputSystem::Current();
    return s ? s->Layer().GetAxis(name, where) : 0.0f;
}
bool Input::GetButton(std::string_view name, CallSite where) {
    const InputSystem* s = InputSystem::Current();
    return s && s->Layer().GetButton(name, where);
}
bool Input::GetButtonDown(std::string_view name, CallSite where) {
    const InputSystem* s = InputSystem::Current();
    return s && s->Layer().GetButtonDown(name, where);
}
bool Input::GetButtonUp(std::string_view name, CallSite where) {
    const InputSystem* s = InputSystem::Current();
    return s && s->Layer().GetButtonUp(name, where);
}
std::optional<Vec2> Input::PointerPressed() {
    const InputSystem* s = InputSystem::Current();
    return s ? s->PointerPressed() : std::nullopt;
}
InputDevice Input::DeviceInUse() {
    const InputSystem* s = InputSystem::Current();
    return s ? s->DeviceInUse() : InputDevice::Keyboard;
}
std::optional<std::string> Input::ControlWords(std::string_view name) {
    const InputSystem* s = InputSystem::Current();
    // The `sl::` is needed: unqualified, the name would find this one-argument member instead of
    // the free function and not compile.
    if (!s) return sl::ControlWords(Bindings::Defaults(), name, InputDevice::Keyboard);
    return sl::ControlWords(s->Layer().GetBindings(), name, s->DeviceInUse());
}
int Input::BindingsVersion() {
    const InputSystem* s = InputSystem::Current();
    return s ? s->BindingsVersion() : 0;
}
// The list is the layer's own, so its contents change under a kept pointer when the bindings are
// replaced.
const std::vector<TouchButton>* Input::TouchButtonsInSight() {
    const InputSystem* s = InputSystem::Current();
    return s ? s->TouchButtonsInSight() : nullptr;
}

bool Keyboard::IsDown(Key key) {
    const InputSystem* s = InputSystem::Current();
    return s && s->Keys().IsDown(key);
}
bool Keyboard::GetKeyDown(Key key) {
    const InputSystem* s = InputSystem::Current();
    return s && s->Keys().WentDown(key);
}
bool Keyboard::GetKeyUp(Key key) {
    const InputSystem* s = InputSystem::Current();
    return s && s->Keys().WentUp(key);
}
float Keyboard::GetAxis(std::string_view name, CallSite where) {
    const InputSystem* s = InputSystem::Current();
    if (!s) return 0.0f;
    // The value comes straight from the key state, past the layer, so bindings, pads and scripted
    // axes have no say in it.
    if (name == "Horizontal") return s->Keys().HorizontalAxis();
    s->Layer().ReportKeyboardAxis(name, where);
    return 0.0f;
}

} // namespace sl
