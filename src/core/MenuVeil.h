#pragma once
// The dim veil every menu screen sits on, of one look for all: spread over the canvas, over
// the scene, its HUD and hint, under the menu's lines. While a veil is up, the scene's own menu
// and hint lines (marked with UnderVeil, as on the title) are hidden, so only the screen's
// lines read; they are back when the last veil goes.

#include "platform/math/Vec.h"
#include "platform/scene/GameObject.h"

#include <vector>

namespace sl {

/// The veil's colour: dark enough that the art behind does not read through a menu's lines,
/// light enough that a frozen level stays in sight. Small plates under a line take it too.
inline constexpr Color kVeilColor{0.05f, 0.04f, 0.1f, 0.7f};

/// Marks an object of the scene as one of its own menu or hint lines, hidden under a veil.
class UnderVeil : public Behaviour {
    SL_COMPONENT(UnderVeil, Behaviour)
};

class MenuVeil : public Behaviour {
    SL_COMPONENT(MenuVeil, Behaviour)
public:
    /// A veil on a new child of `parent` (an object of the GUI layer), hiding the marked lines.
    static MenuVeil& Add(GameObject& parent);

    void OnDestroy() override;

private:
    void HideMarked();

    std::vector<Ref<GameObject>> m_hidden; // the marked lines this veil hid
};

} // namespace sl
