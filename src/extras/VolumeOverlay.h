#pragma once
// The small line at the top of the screen that shows a volume just changed by the volume keys,
// for a moment of real time (so it shows while paused too).

#include "platform/scene/GameObject.h"

#include <string>

namespace sl {

class TextLabel;

class VolumeOverlay {
public:
    static constexpr double kSeconds = 1.5;

    /// Shows `text` on a child of `parent` from real time `now` on.
    void Show(GameObject& parent, const std::string& text, double now);
    /// Hides the line once its moment has passed.
    void Update(double now);
    /// The text shown now, or empty.
    std::string Shown() const;

private:
    Ref<GameObject> m_object;
    Ref<TextLabel> m_label;
    double m_until = 0;
};

} // namespace sl
