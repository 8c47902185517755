/*
 * Polls the scene's carry targets once a frame and picks the door sprite from the answer; Start
 * notes the state at the beginning so that Update can tell a later opening from a door already
 * open.
 */
#include "player/ExitSprite.h"

#include "audio/SystemAudio.h"
#include "body/CarryTarget.h"
#include "platform/scene/Scene.h"

namespace sl {

void ExitSprite::Describe(TypeBuilder<ExitSprite>& b) {
    b.Field("m_closedSprite", &ExitSprite::m_closedSprite)
        .Field("m_openSprite", &ExitSprite::m_openSprite)
        .Field("m_doorsound", &ExitSprite::m_doorsound);
}

bool ExitSprite::IsOpen() const {
    bool open = true;
    gameObject().GetScene().ForEach<CarryTarget>(
        [&](const CarryTarget& target) { open = open && target.IsFilled(); });
    return open;
}

void ExitSprite::Awake() {
    m_spriteRenderer = GetComponent<SpriteRenderer>();
}

void ExitSprite::Start() {
    // An exit open from the start never plays the door.
    m_wasOpen = IsOpen();
}

void ExitSprite::Update() {
    const bool open = IsOpen();
    if (SpriteRenderer* renderer = m_spriteRenderer.Get())
        renderer->SetSprite(open ? m_openSprite : m_closedSprite);
    // m_wasOpen is not cleared when a target empties again, so a second opening changes the sprite
    // silently.
    if (open && !m_wasOpen) {
        SystemAudio::Play(m_doorsound);
        m_wasOpen = true;
    }
}

} // namespace sl
