#pragma once
// Frame step 1: polls the window's events (when live devices are on), keeps the engine's
// keyboard state, the controllers (hot-plugged; found from the second frame on, so the scan for
// them does not hold up the first) and the fingers and mouse on the on-screen buttons, applies
// scripted input, and computes the input layer. Headless runs keep live devices off, so only
// the script drives them and runs repeat exactly.

#include "platform/base/EngineModule.h"
#include "platform/input/InputDevice.h"
#include "platform/input/InputLayer.h"
#include "platform/input/InputScript.h"
#include "platform/input/KeyboardState.h"
#include "platform/input/PressCapture.h"
#include "platform/input/TouchVisibility.h"
#include "platform/math/Vec.h"

#include <initializer_list>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

namespace sl {

class DrawContext;
class ModuleHost;
class Scene;
class EventListener;

class InputSystem : public EngineModule {
public:
    InputSystem(ModuleHost& host, Bindings bindings, bool liveDevices);
    ~InputSystem() override;
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    /// The input system of the engine at work (see Scene::Active), or nullptr.
    static InputSystem* Current();
    /// The input system of the engine that runs `scene`, or nullptr.
    static InputSystem* Of(const Scene& scene);
    /// The engine it serves.
    ModuleHost& Host() const { return m_host; }

    /// Scripted events for the coming frame (applied after the devices).
    void QueueScript(std::span<const InputEvent> events);
    void QueueScript(std::initializer_list<InputEvent> events) {
        QueueScript(std::span<const InputEvent>(events.begin(), events.size()));
    }
    /// A press of `button` in the coming reading of the controls (the frame's own when asked
    /// while its events are handled), for the game's own presses; kept and replayed as any.
    void PressButton(std::string button) { m_pressed.push_back(std::move(button)); }
    /// Throws LoadError naming `file` for a key the engine does not know, or a button or axis
    /// that `bindings` do not name.
    static void CheckScript(const InputScript& script, const std::string& file,
                            const Bindings& bindings);

    ModulePhase Phase() const override { return ModulePhase::Input; }
    void BeginFrame() override;
    /// While the engine plays frames again, the devices are not polled: what the player does
    /// meanwhile waits in SDL's queue for the first frame after, instead of going to a replayed
    /// frame whose controls are the record's.
    void Resimulation(bool on) override { m_resimulating = on; }

    /// What the game could read this frame, keys included.
    InputFrame CaptureFrame() const;
    /// The coming frame reads `frame` instead of the devices and the script, but for the
    /// buttons and axes that `live` accepts (none when null); the devices' keys come back the
    /// frame after. Allocates nothing, so a level held still on a frame costs no heap.
    void ReplayNextFrame(const InputFrame& frame, NameFilter live = nullptr);

    const InputLayer& Layer() const { return m_layer; }
    /// The bindings in force from the next frame on (a player's remapping).
    void SetBindings(Bindings bindings);
    /// Changes each time the bindings do, for words that name the controls.
    int BindingsVersion() const { return m_bindingsVersion; }
    /// What the bindings are without the player's remapping: those the system started with,
    /// unless set.
    const Bindings& DefaultBindings() const { return m_defaults; }
    void SetDefaultBindings(Bindings bindings) { m_defaults = std::move(bindings); }
    /// Waiting for a key or controller button to remap a control; the input layer reads no
    /// device while it is active.
    PressCapture& Capture() { return m_capture; }
    const KeyboardState& Keys() const { return m_keys; }
    bool LiveDevices() const { return m_live; }

    /// The window's size in pixels and its scaling, for mapping pointers through the letterbox.
    void SetWindowSize(int width, int height, bool wholeSteps = true);
    /// Reads controller mappings in SDL's community format (gamecontrollerdb.txt); the number
    /// read, or -1 with a warning line naming the file.
    static int AddControllerMappings(const std::string& file);
    /// The mappings file of the data folder `folder` (gamecontrollerdb.txt), or empty when it
    /// has none.
    static std::string MappingsFileIn(const std::string& folder);
    /// A mappings file to read when the controllers start (none when empty).
    void SetControllerMappings(std::string file) { m_mappings = std::move(file); }
    /// Where a finger or the left mouse button went down this frame, off the on-screen buttons,
    /// in the overlay's coordinates (the canvas's centre at 0, y up); for clicks on menus.
    std::optional<Vec2> PointerPressed() const;
    /// Pointers held on on-screen buttons, by button name.
    const std::set<std::string, std::less<>>& TouchHeld() const { return m_touchHeld; }
    /// Whether the on-screen buttons show now (see TouchVisibility; by default unless a
    /// controller is in use).
    bool TouchButtonsVisible() const;
    void SetTouchMode(TouchMode mode);
    TouchMode GetTouchMode() const { return m_touchShown.Mode(); }
    /// Controllers open from the input step of this live frame on (hot-plugged after that).
    static constexpr int kPadsStartFrame = 2;
    int ControllerCount() const;
    /// The kind of device used last: a key, a controller's button or stick, a finger. At
    /// start the keyboard, or touch where the system is touch-only.
    InputDevice DeviceInUse() const { return m_device; }
    void DrawTouchButtons(DrawContext& context) const;
    /// The on-screen buttons are drawn over the game (a window; a headless picture shows the
    /// game alone).
    void SetTouchButtonsDrawn(bool drawn) { m_touchDrawn = drawn; }
    /// The on-screen buttons in sight now, drawn and visible; null when none are.
    const std::vector<TouchButton>* TouchButtonsInSight() const;

    void AddListener(EventListener& listener) { m_listeners.push_back(&listener); }
    void RemoveListener(EventListener& listener);

private:
    struct Devices; // the SDL side
    void PollEvents();
    void ApplyScript();
    void UpdateTouches();

    ModuleHost& m_host;
    bool m_live;
    Bindings m_defaults;
    InputLayer m_layer;
    int m_bindingsVersion = 0;
    PressCapture m_capture;
    KeyboardState m_keys;
    std::unique_ptr<Devices> m_devices;
    std::vector<InputEvent> m_queued;
    std::vector<std::string> m_pressed; // by PressButton, for the next reading
    std::set<std::string, std::less<>> m_touchHeld;
    std::vector<EventListener*> m_listeners;
    InputDevice m_device = InputDevice::Keyboard;
    TouchVisibility m_touchShown;
    bool m_touchDrawn = false;
    std::string m_mappings;
    int m_liveFrames = 0; // frames that polled the devices
    bool m_resimulating = false;
    std::optional<InputFrame> m_replay;
    NameFilter m_replayLive = nullptr;
    std::optional<KeyboardState> m_deviceKeys; // held aside while a replayed frame runs
};

} // namespace sl
