#pragma once
// The small line near the top left of the screen that shows a volume just changed by the volume
// keys, for a moment of real time (so it shows while paused too): under the HUD and the level's
// hint and left of every menu's heading and rows, on a dark plate of its own so it reads over
// any art.

#include "platform/scene/GameObject.h"

#include <string>

namespace sl {

class SpriteRenderer;
class TextLabel;

class VolumeOverlay {
public:
    static constexpr double kSeconds = 1.5;
    /// The line's left end and its middle, from the canvas's middle: under a level's hint,
    /// which hangs from 150.
    static constexpr float kX = -300, kY = 116;

    /// Shows `text` on a child of `parent` from real time `now` on.
    void Show(GameObject& parent, const std::string& text, double now);
    /// Hides the line once its moment has passed.
    void Update(double now);
    /// The text shown now, or empty.
    std::string Shown() const;

private:
    void Build(GameObject& parent);

    Ref<GameObject> m_object;
    Ref<TextLabel> m_label;
    Ref<SpriteRenderer> m_plate;
    double m_until = 0;
};

} // namespace sl
