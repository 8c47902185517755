#pragma once
// A line of text of a menu drawn on the GUI layer, centred on its parent.

#include "platform/render/TextLabel.h"
#include "platform/scene/GameObject.h"

#include <string>

namespace sl {

/// A child of `parent` named `name`, `y` above its middle, holding a centred label of
/// `size` pixels drawn at `sortingOrder`.
TextLabel& AddMenuLine(GameObject& parent, const std::string& name, float y, float size,
                       int sortingOrder);

} // namespace sl
