#pragma once
// `test`: breaks the text of the label on its object into two lines, the first two characters
// and the rest after the third (a two-part title with a space at index 2 splits at the space).

#include "platform/scene/GameObject.h"

#include <string>

// In a namespace of its own: `sl::test` is taken by the test support code. Level data names
// the class "test" all the same.
namespace sl::ui {

class test : public Behaviour {
    SL_COMPONENT(test, Behaviour)
public:
    void Start() override;

    std::string str;
    std::string str2;
};

} // namespace sl::ui
