#pragma once
// The lines of text of a menu drawn on the GUI layer, centred on their parent: making one,
// showing it chosen or not, and reading back what the lines show.

#include "platform/render/TextLabel.h"
#include "platform/scene/GameObject.h"

#include <string>
#include <vector>

namespace sl {

/// Where menu lines are drawn: over the level, the HUD and the hint.
inline constexpr int kMenuOrder = 1000;
/// The colours of a chosen line and of the others.
inline constexpr Color kMenuChosen{1, 0.85f, 0.2f, 1};
inline constexpr Color kMenuPlain{1, 1, 1, 1};

/// A child of `parent` named `name` on the GUI layer, which runs while the game is paused.
GameObject& AddMenuObject(GameObject& parent, const std::string& name);

/// A child of `parent` named `name`, `y` above its middle, holding a centred label of
/// `size` pixels drawn at `sortingOrder`.
TextLabel& AddMenuLine(GameObject& parent, const std::string& name, float y, float size,
                       int sortingOrder = kMenuOrder);

/// Shows `text` on `label`: between arrows in the chosen colour when `chosen`, else as it is
/// in `plain`.
void ShowMenuLine(TextLabel& label, const std::string& text, bool chosen, Color plain = kMenuPlain);

/// The texts of the lines still present, in order.
std::vector<std::string> MenuTexts(const std::vector<Ref<TextLabel>>& lines);

} // namespace sl
