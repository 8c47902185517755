#pragma once
// The exit door's sprite: open once every carry target of the level is filled, closed
// otherwise, with the door cue played the first time it opens.

#include "audio/AudioCue.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"

namespace sl {

class ExitSprite : public Behaviour {
    SL_COMPONENT(ExitSprite, Behaviour)
public:
    static void Describe(TypeBuilder<ExitSprite>& b);

    /// Every carry target in the scene is filled (true without any).
    bool IsOpen() const;

    void Awake() override;
    void Start() override;
    void Update() override;

    // Level data.
    Sprite m_closedSprite;
    Sprite m_openSprite;
    Ref<AudioCue> m_doorsound;

private:
    Ref<SpriteRenderer> m_spriteRenderer;
    bool m_wasOpen = false;
};

} // namespace sl
