/*
 * Gathers SDL events, queued script events and replayed frames into one input state per frame.
 * BeginFrame drives it: events update the keys, pointers and pads, the script is laid over them,
 * touches are matched to on-screen buttons, and the layer computes the named controls from the
 * result. A replayed frame then replaces what the game reads, while the real key state is put
 * aside until the next frame. Devices holds the SDL side, and the system registers itself with the
 * scene's services so that static reads can find it.
 */
#include "platform/input/InputSystem.h"

#include "platform/base/Log.h"
#include "platform/input/EventListener.h"
#include "platform/input/SdlKeys.h"
#include "platform/render/Canvas.h"
#include "platform/render/DrawContext.h"
#include "platform/render/Letterbox.h"
#include "platform/scene/DataNode.h"
#include "platform/scene/Scene.h"
#include "platform/time/Clock.h"
#include "platform/time/ModuleHost.h"

#include <algorithm>
#include <bitset>
#include <cmath>
#include <filesystem>
#include <map>
#include <utility>
#include <vector>

namespace sl {
namespace {

constexpr int64_t kMousePointer = -1;

float AxisValue(Sint16 raw, PadAxis axis) {
    // The raw range is lopsided: -32768 / 32767 falls just below -1, hence the lower clamp.
    const float v = std::max(-1.0f, static_cast<float>(raw) / 32767.0f);
    // SDL's stick y grows downwards; ours grows upwards.
    return axis == PadAxis::LeftY || axis == PadAxis::RightY ? -v : v;
}

// Key state from key events; a held key's repeats are not presses. True for a press.
bool HandleKey(const SDL_Event& e, KeyboardState& keys) {
    if ((e.type != SDL_KEYDOWN && e.type != SDL_KEYUP) || e.key.repeat) return false;
    if (auto key = KeyFromScancode(e.key.keysym.scancode)) {
        if (e.type == SDL_KEYDOWN)
            keys.Press(*key);
        else
            keys.Release(*key);
    }
    // A key with no engine equivalent changes no key state but still counts as a press, so it
    // marks the keyboard as used.
    return e.type == SDL_KEYDOWN;
}

// Phones and tablets, which have no keyboard to fall back on.
bool TouchOnlySystem() {
    const std::string_view platform = SDL_GetPlatform();
    return platform == "Android" || platform == "iOS";
}

} // namespace

// SDL state built up from events. Without live devices it stays empty, so reading pads or testing
// touches still works and finds nothing.
struct InputSystem::Devices {
    bool started = false;     // the event queue
    bool padsStarted = false; // the controller subsystem
    std::map<SDL_JoystickID, SDL_GameController*> pads;
    std::map<int64_t, Vec2> pointers; // canvas pixels, by finger id (the mouse is -1)
    // The canvas size stands in until SetWindowSize is called.
    int windowW = Canvas::kWidth, windowH = Canvas::kHeight;
    bool wholeSteps = true;        // the window's scaling
    std::optional<Vec2> pressedAt; // a pointer that went down this frame, in canvas pixels
    // What went down this frame, held for it even when let go again before it polls: a quick
    // tap is a press.
    std::bitset<kPadButtonCount> padsPressed;
    std::vector<Vec2> tapped; // canvas pixels

    // Controllers are closed before their subsystem goes down. A subsystem is quit only if its
    // start succeeded, as SDL counts starts against quits.
    ~Devices() {
        for (auto& [id, pad] : pads)
            SDL_GameControllerClose(pad);
        if (padsStarted) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        if (started) SDL_QuitSubSystem(SDL_INIT_EVENTS);
    }
    // Controllers plugged in before this arrive as added events at the next poll.
    void StartPads() {
        padsStarted = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
        if (!padsStarted) Log::Warning(std::string("input: no controllers: ") + SDL_GetError());
    }
    // The fit is worked out for each point, so a new window size applies from the next event.
    // Points already stored keep their old place until their pointer moves.
    Vec2 ToCanvas(Vec2 window) const {
        return Letterbox::Fit(windowW, windowH, Canvas::kWidth, Canvas::kHeight, wholeSteps)
            .ToCanvas(window, Canvas::kWidth, Canvas::kHeight);
    }
    // Losing focus lets go of every key and pointer.
    void HandleFocus(const SDL_Event& e, KeyboardState& keys, ModuleHost& host) {
        if (e.type != SDL_WINDOWEVENT) return;
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            // The releases may go to another window, which would leave keys stuck down. A finger
            // still on the glass returns with its next motion, the mouse only with a new click.
            keys.ReleaseAll();
            pointers.clear();
            host.SetFocus(false);
        } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
            host.SetFocus(true);
        }
    }
    // Hot-plug, and whether a controller is the device in use.
    void HandlePad(const SDL_Event& e, TouchVisibility& shown, double now, float deadZone) {
        switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED:
            // In an added event `which` is a device index, while in a removed event it is an
            // instance id. The map is therefore keyed by the instance id asked of the opened pad.
            if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which))
                pads[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (auto it = pads.find(e.cdevice.which); it != pads.end()) {
                SDL_GameControllerClose(it->second);
                pads.erase(it);
            }
            // The other pads keep their say: only the loss of the last one is passed on.
            if (pads.empty()) shown.PadsGone();
            break;
        case SDL_CONTROLLERBUTTONDOWN:
            shown.PadUsed(now);
            // A button the engine does not map still counted as use of the pad above, but has no
            // bit to set.
            if (auto button = PadButtonFromSdl(e.cbutton.button))
                padsPressed.set(static_cast<size_t>(*button));
            break;
        case SDL_CONTROLLERAXISMOTION:
            // Small drift of a resting stick sends motion events too, and must not pass for a
            // player using the pad.
            if (std::fabs(static_cast<float>(e.caxis.value) / 32767.0f) > deadZone)
                shown.PadUsed(now);
            break;
        default:
            break;
        }
    }
    // The device a player's press came from, if the event is one.
    static std::optional<InputDevice> PressedDevice(const SDL_Event& e, float deadZone) {
        switch (e.type) {
        case SDL_KEYDOWN:
            return InputDevice::Keyboard;
        case SDL_CONTROLLERBUTTONDOWN:
            return InputDevice::Controller;
        case SDL_CONTROLLERAXISMOTION:
            if (std::fabs(static_cast<float>(e.caxis.value) / 32767.0f) > deadZone)
                return InputDevice::Controller;
            return std::nullopt;
        case SDL_FINGERDOWN:
            return InputDevice::Touch;
        default:
            return std::nullopt;
        }
    }

    // A pointer went down at `at`.
    void Pressed(Vec2 at) {
        // `pressedAt` keeps only the latest press of the frame, whereas `tapped` keeps them all,
        // so two fingers can tap two buttons at once.
        pressedAt = at;
        tapped.push_back(at);
    }
    // Forgets what went down in the last frame.
    void BeginPoll() {
        // `pointers` is not cleared here, since a finger or button stays held across frames until
        // its release arrives.
        pressedAt.reset();
        tapped.clear();
        padsPressed.reset();
    }
    // Whether a pointer holds `rect` or went down on it this frame.
    bool Touching(const Rect& rect) const {
        // The far edges are left out, so of two buttons that share an edge only one is hit. A rect
        // from 10 to 20 takes 10 but not 20.
        auto inside = [&rect](Vec2 p) {
            return p.x >= rect.XMin() && p.x < rect.XMax() && p.y >= rect.YMin() &&
                   p.y < rect.YMax();
        };
        // A finger that went down and up within one poll has already left `pointers`, so `tapped`
        // is what still shows it.
        return std::any_of(pointers.begin(), pointers.end(),
                           [&](const auto& pointer) { return inside(pointer.second); }) ||
               std::any_of(tapped.begin(), tapped.end(), inside);
    }
    // Fingers and the left mouse button, as canvas points.
    void HandlePointer(const SDL_Event& e, TouchVisibility& shown) {
        switch (e.type) {
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
            shown.Touched();
            // SDL gives finger positions as fractions of the window, so they are scaled to pixels
            // first: 0.5 in a window 1280 wide is 640.
            pointers[e.tfinger.fingerId] = ToCanvas({e.tfinger.x * static_cast<float>(windowW),
                                                     e.tfinger.y * static_cast<float>(windowH)});
            if (e.type == SDL_FINGERDOWN) Pressed(pointers[e.tfinger.fingerId]);
            break;
        case SDL_FINGERUP:
            pointers.erase(e.tfinger.fingerId);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touches also arrive as synthesised mouse events; the fingers already count.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            if (e.type == SDL_MOUSEBUTTONUP) {
                pointers.erase(kMousePointer);
                break;
            }
            shown.Clicked();
            pointers[kMousePointer] =
                ToCanvas({static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
            Pressed(pointers[kMousePointer]);
            break;
        case SDL_MOUSEMOTION:
            // Motion moves the mouse pointer only while its button is held. Without the lookup,
            // the assignment would create a pointer from mere hovering.
            if (e.motion.which != SDL_TOUCH_MOUSEID && pointers.count(kMousePointer))
                pointers[kMousePointer] =
                    ToCanvas({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
            break;
        default:
            break;
        }
    }
    PadState ReadPads() const {
        PadState s;
        // Starts from the presses seen in events, so a button already let go again still reads as
        // held for this frame.
        s.buttons = padsPressed;
        for (const auto& [id, pad] : pads) {
            for (int b = 0; b < kPadButtonCount; ++b)
                if (SDL_GameControllerGetButton(pad, SdlButtonOf(static_cast<PadButton>(b))))
                    s.buttons.set(static_cast<size_t>(b));
            for (int a = 0; a < kPadAxisCount; ++a) {
                const auto axis = static_cast<PadAxis>(a);
                const float v = AxisValue(SDL_GameControllerGetAxis(pad, SdlAxisOf(axis)), axis);
                float& folded = s.axes[static_cast<size_t>(a)];
                // Compares sizes but keeps the sign: pads at 0.3 and -0.8 fold to -0.8.
                if (std::fabs(v) > std::fabs(folded)) folded = v;
            }
        }
        return s;
    }
};

// The defaults are copied before the bindings are moved into the layer. Members initialise in
// declaration order, so `m_defaults` has to be declared ahead of `m_layer`.
InputSystem::InputSystem(ModuleHost& host, Bindings bindings, bool liveDevices)
    : m_host(host), m_live(liveDevices), m_defaults(bindings), m_layer(std::move(bindings)),
      m_devices(std::make_unique<Devices>()) {
    m_host.GetScene().GetServices().Set(this);
    if (!m_live) return;
    if (TouchOnlySystem()) m_device = InputDevice::Touch;
    // Set before StartPads brings up the controllers, so that pads are also heard while the window
    // has no focus.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    m_devices->started = SDL_InitSubSystem(SDL_INIT_EVENTS) == 0;
    if (!m_devices->started) Log::Warning(std::string("input: no events: ") + SDL_GetError());
}

InputSystem::~InputSystem() {
    m_host.GetScene().GetServices().Withdraw(this);
}

InputSystem* InputSystem::Current() {
    const Scene* scene = Scene::Active();
    return scene ? Of(*scene) : nullptr;
}

InputSystem* InputSystem::Of(const Scene& scene) {
    return scene.GetServices().Get<InputSystem>();
}

// The events are copied, so the span may die after the call. They take effect at the next
// BeginFrame.
void InputSystem::QueueScript(std::span<const InputEvent> events) {
    m_queued.insert(m_queued.end(), events.begin(), events.end());
}

// Finds misspelt names before play, throwing at the first. At run time ApplyScript skips an
// unknown key in silence, and an unbound button or axis is still accepted by the layer.
void InputSystem::CheckScript(const InputScript& script, const std::string& file,
                              const Bindings& bindings) {
    for (const InputEvent& e : script.Events()) {
        const char* unknown = nullptr;
        switch (e.kind) {
        case InputEvent::Kind::KeyDown:
        case InputEvent::Kind::KeyUp:
            if (!KeyFromName(e.name)) unknown = "key";
            break;
        case InputEvent::Kind::ButtonDown:
        case InputEvent::Kind::ButtonUp:
            if (!bindings.buttons.count(e.name)) unknown = "button";
            break;
        case InputEvent::Kind::Axis:
            if (!bindings.axes.count(e.name)) unknown = "axis";
            break;
        case InputEvent::Kind::Focus:
            break;
        }
        if (unknown)
            throw LoadError(file + ": frame " + std::to_string(e.frame) + ": unknown " + unknown +
                            " '" + e.name + "'");
    }
}

void InputSystem::SetWindowSize(int width, int height, bool wholeSteps) {
    m_devices->windowW = width;
    m_devices->windowH = height;
    m_devices->wholeSteps = wholeSteps;
}

int InputSystem::AddControllerMappings(const std::string& file) {
    const int added = SDL_GameControllerAddMappingsFromFile(file.c_str());
    if (added < 0) Log::Warning("input: " + file + ": " + SDL_GetError());
    return added;
}

std::string InputSystem::MappingsFileIn(const std::string& folder) {
    const std::string file = folder + "/gamecontrollerdb.txt";
    // The error_code form does not throw when the folder is missing or cannot be read; the result
    // is then an empty string.
    std::error_code ec;
    return std::filesystem::is_regular_file(file, ec) ? file : std::string();
}

int InputSystem::ControllerCount() const {
    return static_cast<int>(m_devices->pads.size());
}

// Not to be called from within OnEvent, as PollEvents is walking this list at that moment. A
// listener that was not added changes nothing.
void InputSystem::RemoveListener(EventListener& listener) {
    m_listeners.erase(std::remove(m_listeners.begin(), m_listeners.end(), &listener),
                      m_listeners.end());
}

// Runs the frame in a fixed order: restore the real keys, poll, apply the script, match touches,
// compute the layer, and last lay a replayed frame over it. Each step reads what the ones before
// it left.
void InputSystem::BeginFrame() {
    // After a replayed frame `m_keys` holds the recorded keys. The real ones must return before
    // new events arrive, or a release would be applied to the wrong state.
    if (m_deviceKeys) m_keys = *std::exchange(m_deviceKeys, std::nullopt);
    m_keys.BeginFrame();
    // While resimulating, events are left in SDL's queue for a later frame to poll.
    if (m_live && m_devices->started && !m_resimulating) {
        // Scanning for controllers takes milliseconds, so it waits until the first frame shows.
        if (++m_liveFrames == kPadsStartFrame) {
            m_devices->StartPads();
            if (!m_mappings.empty()) AddControllerMappings(m_mappings);
        }
        PollEvents();
    }
    // Comes after polling, so for the same key the script has the last word, and before the
    // layer's update, so it counts in this frame.
    ApplyScript();
    // Down and up before the same update make a tap, which holds the button for this frame.
    for (const std::string& button : m_pressed) {
        m_layer.ScriptButton(button, true);
        m_layer.ScriptButton(button, false);
    }
    m_pressed.clear();
    // Needs the pointers from polling, and fills `m_touchHeld` for the layer's update below.
    UpdateTouches();
    const PadState pads = m_devices->ReadPads();
    // Read before the capture's own update. If the capture ends in this frame, the press that
    // ended it still does not reach the game.
    const bool remapping = m_capture.Active();
    m_capture.Update(m_keys, pads.buttons);
    // Empty device states let go of what the devices held, while scripted buttons and axes go on
    // working.
    if (remapping)
        m_layer.Update(KeyboardState{}, PadState{}, {});
    else
        m_layer.Update(m_keys, pads, m_touchHeld);
    if (!m_replay) return;
    // Taken out as it is used, so one call to ReplayNextFrame covers one frame.
    const InputFrame frame = *std::exchange(m_replay, std::nullopt);
    // Comes after the layer's update, so the names `m_replayLive` accepts already have their
    // device and script values to keep.
    m_layer.Override(frame, m_replayLive);
    // Saved before Hold changes the keys; the next BeginFrame swaps this copy back in.
    m_deviceKeys = m_keys;
    m_keys.Hold(frame.keys);
}

// Changes have to go through here and not straight to the layer, or the version would not move and
// texts built from it would go stale.
void InputSystem::SetBindings(Bindings bindings) {
    m_layer.SetBindings(std::move(bindings));
    ++m_bindingsVersion;
}

// The layer's record leaves the keys empty, so they are added here. Called after BeginFrame, it
// gives what the game reads, replayed values included.
InputFrame InputSystem::CaptureFrame() const {
    InputFrame f = m_layer.Capture();
    for (int k = 0; k < kKeyCount; ++k)
        f.keys[static_cast<size_t>(k)] = m_keys.IsDown(static_cast<Key>(k));
    return f;
}

// The frame is copied and waits for the next BeginFrame; a second call before then replaces it.
void InputSystem::ReplayNextFrame(const InputFrame& frame, NameFilter live) {
    m_replay = frame;
    m_replayLive = live;
}

// Plays the queue in order, whatever the frame numbers say: choosing the events for a frame is up
// to the caller of QueueScript. The frame number goes along for the layer's reports.
void InputSystem::ApplyScript() {
    for (const InputEvent& e : m_queued) {
        switch (e.kind) {
        case InputEvent::Kind::ButtonDown:
            m_layer.ScriptButton(e.name, true, e.frame);
            break;
        case InputEvent::Kind::ButtonUp:
            m_layer.ScriptButton(e.name, false, e.frame);
            break;
        case InputEvent::Kind::Axis:
            m_layer.ScriptAxis(e.name, e.value, e.frame);
            break;
        case InputEvent::Kind::KeyDown:
        case InputEvent::Kind::KeyUp:
            if (auto key = KeyFromName(e.name)) {
                if (e.kind == InputEvent::Kind::KeyDown)
                    m_keys.Press(*key);
                else
                    m_keys.Release(*key);
            }
            break;
        case InputEvent::Kind::Focus:
            // Regaining focus presses nothing, so only its loss acts on the keys.
            if (!e.on) m_keys.ReleaseAll();
            break;
        }
    }
    m_queued.clear();
}

// Depends on the clock as well as on the mode and recent use, so the answer can change with no new
// input. Bindings without touch buttons show none.
bool InputSystem::TouchButtonsVisible() const {
    return m_touchShown.Visible(m_host.GetClock().RealTime()) &&
           !m_layer.GetBindings().touch.empty();
}

void InputSystem::SetTouchMode(TouchMode mode) {
    m_touchShown.SetMode(mode, TouchOnlySystem());
}

void InputSystem::UpdateTouches() {
    // Cleared before the visibility check, so buttons that vanish under a finger are let go. Where
    // rects overlap, one pointer holds both buttons.
    m_touchHeld.clear();
    if (!TouchButtonsVisible()) return;
    for (const TouchButton& b : m_layer.GetBindings().touch)
        if (m_devices->Touching(b.rect)) m_touchHeld.insert(b.name);
}

std::optional<Vec2> InputSystem::PointerPressed() const {
    const std::optional<Vec2>& p = m_devices->pressedAt;
    // While a touch button is held no press is reported, not even one that another finger makes
    // elsewhere.
    if (!p || m_touchHeld.size() > 0) return std::nullopt; // a press on a touch button
    // Moves the origin from the top left corner to the centre and turns y upwards: canvas pixel
    // (0, 0) becomes (-kWidth / 2, kHeight / 2), and the middle becomes (0, 0).
    return Vec2{p->x - Canvas::kWidth / 2.0f, Canvas::kHeight / 2.0f - p->y};
}

void InputSystem::PollEvents() {
    m_devices->BeginPoll();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // Listeners go first, so a window size that one of them sets already holds when this
        // event's pointer is converted.
        for (EventListener* l : m_listeners)
            l->OnEvent(e);
        if (e.type == SDL_QUIT) m_host.Quit();
        const double now = m_host.GetClock().RealTime();
        if (HandleKey(e, m_keys)) m_touchShown.KeyUsed(now);
        m_devices->HandleFocus(e, m_keys, m_host);
        m_devices->HandlePad(e, m_touchShown, now, m_layer.GetBindings().deadZone);
        m_devices->HandlePointer(e, m_touchShown);
        // Runs for each event in turn, so the last press of a frame decides the device.
        if (auto device = Devices::PressedDevice(e, m_layer.GetBindings().deadZone))
            m_device = *device;
    }
}

// The pointer leads into the layer's bindings and must not be kept past a SetBindings.
const std::vector<TouchButton>* InputSystem::TouchButtonsInSight() const {
    return m_touchDrawn && TouchButtonsVisible() ? &m_layer.GetBindings().touch : nullptr;
}

void InputSystem::DrawTouchButtons(DrawContext& context) const {
    if (!TouchButtonsVisible()) return;
    for (const TouchButton& b : m_layer.GetBindings().touch) {
        // Uses the set from the last UpdateTouches, so a quick tap lights the button for the frame
        // in which it counts as held.
        const bool held = m_touchHeld.count(b.name) > 0;
        context.FillRect(b.rect, {1, 1, 1, held ? 0.5f : 0.2f});
        context.OutlineRect(b.rect, {1, 1, 1, 0.6f});
        // Centred on the button at half its height: a rect at x 100 and 60 wide puts the label at
        // 130, and a height of 80 gives size 40.
        context.Text(b.label, {b.rect.x + b.rect.width / 2, b.rect.y + b.rect.height / 2},
                     static_cast<int>(b.rect.height * 0.5f), {1, 1, 1, 0.8f}, true);
    }
}

} // namespace sl
