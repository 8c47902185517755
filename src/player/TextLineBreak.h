#pragma once
// TextLineBreak: breaks the text of the label on its object into two lines, the first two
// characters and the rest after the third (a two-part title with a space at index 2 splits at the
// space).

#include "platform/scene/GameObject.h"

#include <string>

namespace sl {

/// Named "test" in level data.
class TextLineBreak : public Behaviour {
    SL_COMPONENT_NAMED(TextLineBreak, Behaviour, "test")
public:
    void Start() override;

    std::string str;
    std::string str2;
};

} // namespace sl
