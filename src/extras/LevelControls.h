#pragma once
// The controls that live across scenes, on a persistent object of the GUI layer (which keeps
// running while the game is paused): "Restart" reloads the active scene at once (not once the
// goal is reached: the win stands), "Pause" (or losing focus) pauses through SystemTime and
// shows the pause overlay, "VolumeUp" and "VolumeDown" change the sound volume (kept in the
// save file, when the run keeps one) and show it for a moment. While paused the clock's scale
// is held at 0, so the physics and every timed sequence stand still and the bodies keep their
// velocities.

#include "core/MenuTrace.h"
#include "extras/LevelRewind.h"
#include "extras/VolumeOverlay.h"
#include "platform/scene/GameObject.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sl {

class Engine;
class Scene;
class TextLabel;

class LevelControls : public Behaviour {
    SL_COMPONENT(LevelControls, Behaviour)
public:
    /// The overlay's lines, top to bottom.
    enum class Item { Resume, Restart, MusicVolume, SoundVolume, Settings, Quit, Count };
    /// How much one press changes a volume.
    static constexpr float kVolumeStep = 0.1f;

    /// Makes the persistent controls object in the engine's scene (once), with the rewind
    /// when the engine has an input system.
    static LevelControls& Create(Engine& engine);
    /// The controls of the engine at work (see Scene::Active), or nullptr.
    static LevelControls* Current();
    /// The controls in `scene`, or nullptr.
    static LevelControls* Of(const Scene& scene);

    void Update() override;
    void LateUpdate() override;
    void OnFocus(bool hasFocus) override;
    void OnDestroy() override;
    ~LevelControls() override;

    void Pause();
    void Resume();
    /// Pauses with the settings open in place of the overlay's menu; closing them resumes.
    void OpenSettings();
    void Restart();
    bool IsPaused() const { return m_paused; }
    Item Selected() const { return m_selected; }
    /// Steps a volume (Music or Sound) by `steps` volume steps, within [0, 1].
    static void StepVolume(int audioType, int steps);
    /// A volume (Music or Sound) as the menus show it, e.g. "Music 40%".
    static std::string VolumeText(int audioType);
    /// Its level alone, e.g. "40%".
    static std::string VolumePercent(int audioType);
    /// The volume line shown after a volume key, or empty.
    std::string VolumeShown() const { return m_volumeOverlay.Shown(); }
    /// The overlay's root object while paused, or nullptr.
    GameObject* Overlay() const { return m_overlay.Get(); }
    /// The texts the overlay shows, top to bottom after its title.
    std::vector<std::string> OverlayLines() const;

private:
    void ApplySavedVolumes();
    /// Presses "Pause" for the next reading of the controls (at once without an input system).
    void PressPause();
    void UpdateOverlay();
    void Activate(Item item);
    void ShowOverlay();
    void RefreshOverlay();
    /// The engine that runs the controls' scene, or nullptr.
    Engine* OwnEngine() const;

    bool m_paused = false;
    bool m_volumesApplied = false;
    bool m_confirmQuit = false;
    bool m_pauseAsked = false;    // by a focus loss, until the press reaches the controls
    bool m_settingsAlone = false; // opened by OpenSettings: closing them resumes
    Ref<GameObject> m_settings;   // the settings screen while open
    VolumeOverlay m_volumeOverlay;
    float m_scaleBefore = 1;
    Item m_selected = Item::Resume;
    Ref<GameObject> m_overlay;
    Ref<GameObject> m_menu; // the overlay's title and lines, hidden under the settings
    std::vector<Ref<TextLabel>> m_lines;
    MenuTrace m_trace;
    /// Resume or Restart chosen this frame, done in LateUpdate.
    std::optional<Item> m_closeWith;
    std::unique_ptr<LevelRewind> m_rewind;
};

} // namespace sl
