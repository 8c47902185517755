#pragma once
// The heads-up display: a row of indicator pieces, one per block the body may still grow,
// the full-screen fade, the death popup, and quitting when Escape is held past 1.5 seconds.

#include "core/EscapeHold.h"
#include "core/Singleton.h"
#include "platform/anim/Animator.h"

#include <vector>

namespace sl {

class BodyBlockManager;

class HUD : public Singleton<HUD> {
    SL_COMPONENT(HUD, Behaviour)
public:
    static void Describe(TypeBuilder<HUD>& b);

    void ShowDeathPopup();
    /// Covers the screen ("ToIn") when `fade`, reveals it ("ToOut") otherwise.
    void SetFade(bool fade);
    /// Whether the fade hides any of the level: while it closes, once closed, and until the
    /// opening one has run its course.
    bool FadeCovers() const;
    /// Creates or destroys pieces until there is one per block beyond the root block.
    void SetMaxBlocks(int blockCount);
    /// Fills the first (maxBlocks - blocks) pieces.
    void SetCurrentBlocks(int blocks, int maxBlocks);
    const std::vector<Ref<GameObject>>& GetPieces() const { return m_blocks; }
    float GetEscHeldTime() const { return m_escape.HeldFor(); }

    void Awake() override;
    void Update() override;

    // Level data.
    Ref<GameObject> m_blockIndicator;
    Ref<GameObject> m_blockPieceTemplate;
    bool m_startFadeIn = false;
    Ref<Animator> m_fadeAnimator;
    Ref<GameObject> m_deathPopup;
    Ref<GameObject> m_holdEscToQuit;

private:
    void MirrorBody();

    int m_displayingCurrentBlocks = 0; // the block count last shown
    EscapeHold m_escape;
    std::vector<Ref<GameObject>> m_blocks;
    Ref<BodyBlockManager> m_body;
};

} // namespace sl
