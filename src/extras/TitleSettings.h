#pragma once
// The settings entry on the title: a line of the title scene (its label names the key, e.g.
// "Settings: {Crouch}", with a ControlHint) that opens the settings, paused, on `Crouch` or a
// click or tap on it; closing the settings goes back to the title. The level select, which
// takes `Crouch` to close itself, keeps it while open.

#include "platform/scene/GameObject.h"

#include <vector>

namespace sl {

class TextLabel;

class TitleSettings : public Behaviour {
    SL_COMPONENT(TitleSettings, Behaviour)
public:
    void Start() override;
    void Update() override;

private:
    std::vector<Ref<TextLabel>> m_line; // its own label, as a menu line to click
};

} // namespace sl
