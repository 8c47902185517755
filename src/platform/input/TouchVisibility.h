#pragma once
// When the on-screen buttons show. The game as designed shows them unless a controller is in
// use (PadHides); the player's setting can make them follow the device in use (Auto), or show
// them always or never. In Auto they stay hidden on a desktop until the first touch, show while
// touch is in use, and hide again a few seconds after a key or a controller is used; on a
// touch-only device they show from the start.

namespace sl {

enum class TouchMode { PadHides, Auto, Always, Never };

class TouchVisibility {
public:
    static constexpr double kAutoHideSeconds = 4;

    void SetMode(TouchMode mode, bool touchOnly);
    TouchMode Mode() const { return m_mode; }

    /// A finger went down or moved.
    void Touched();
    /// The left mouse button went down: a touch as designed, but no reason to show the buttons
    /// on a desktop in Auto.
    void Clicked() {
        if (m_mode == TouchMode::PadHides) Touched();
    }
    /// A key or a controller was used at real time `now` (seconds).
    void KeyUsed(double now);
    void PadUsed(double now);
    /// The last controller went away.
    void PadsGone() { m_padInUse = false; }

    /// Pointers press the buttons only while they show.
    bool Visible(double now) const;

private:
    TouchMode m_mode = TouchMode::PadHides;
    bool m_padInUse = false;
    bool m_touchInUse = false; // Auto: touched, and no key or pad since
    bool m_otherSinceTouch = false;
    double m_otherUsedAt = 0;
};

} // namespace sl
