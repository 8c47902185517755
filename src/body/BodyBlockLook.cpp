// How one block looks: its sprite, turned towards a direction, and the corner pieces on the
// sides where it joins its neighbours.

#include "body/BodyBlock.h"

#include "platform/base/Log.h"

#include <cmath>
#include <cstdio>

namespace sl {

namespace {

// Degrees counter-clockwise from a sprite drawn facing up, so Left is 90. Up and None both leave
// it unturned.
float SpriteTurn(eBlockDirection direction) {
    switch (direction) {
    case eBlockDirection::Down:
        return 180;
    case eBlockDirection::Right:
        return -90;
    case eBlockDirection::Left:
        return 90;
    default:
        return 0;
    }
}

// Corner bits: top-left, top-right, bottom-left, bottom-right.
enum : unsigned { kTL = 1, kTR = 2, kBL = 4, kBR = 8 };

// `d` is the direction of travel into the block, so the previous block lies on the opposite side:
// entering upwards joins at the bottom corners.
unsigned FromCorners(eBlockDirection d) {
    switch (d) {
    case eBlockDirection::Up:
        return kBL | kBR;
    case eBlockDirection::Down:
        return kTL | kTR;
    case eBlockDirection::Left:
        return kTR | kBR;
    case eBlockDirection::Right:
        return kTL | kBL;
    default:
        return 0;
    }
}

// Here `d` points at the next block itself, so the corners lie on that same side.
unsigned ToCorners(eBlockDirection d) {
    switch (d) {
    case eBlockDirection::Up:
        return kTL | kTR;
    case eBlockDirection::Down:
        return kBL | kBR;
    case eBlockDirection::Left:
        return kTL | kBL;
    case eBlockDirection::Right:
        return kTR | kBR;
    default:
        return 0;
    }
}

// The fixed text takes 41 characters and a float under %g at most 12, so the three values fit the
// buffer with room to spare.
std::string FormatFaceLine(float length, float timer, float phase) {
    char line[96];
    std::snprintf(line, sizeof line, "playing with length %g, timer %g, normalised %g",
                  static_cast<double>(length), static_cast<double>(timer),
                  static_cast<double>(phase));
    return line;
}

void Show(const Ref<GameObject>& corner, bool shown) {
    if (GameObject* o = corner.Get()) o->SetActive(shown);
}

} // namespace

// The first renderer found is kept. Grown blocks become children of this one, so a fresh search
// later could also meet their renderers.
SpriteRenderer* BodyBlock::GetSpriteRenderer() {
    if (!m_sprite) m_sprite = GetComponentInChildren<SpriteRenderer>();
    return m_sprite.Get();
}

void BodyBlock::SetSprite(const Sprite& sprite, eBlockDirection direction, bool isFace,
                          float faceIdleTimer) {
    // A running animator could write its own frame over the sprite set below, so a block that
    // stops being the head has it switched off first.
    if (!isFace && m_animator) m_animator->SetEnabled(false);
    SpriteRenderer* renderer = GetSpriteRenderer();
    if (!renderer) return;
    renderer->SetSprite(sprite);
    renderer->transform().SetLocalRotation(SpriteTurn(direction));
    if (isFace) StartFace(faceIdleTimer);
}

// Without an animator the block simply keeps the still sprite that SetSprite has just given it.
void BodyBlock::StartFace(float faceIdleTimer) {
    Animator* animator = m_animator.Get();
    if (!animator) return;
    animator->SetEnabled(true);
    const float length = animator->GetCurrentStateLength(0);
    // A zero length would make both the remainder and the division below meaningless; the animator
    // then stays enabled without being sent to a phase.
    if (length <= 0) return;
    // The phase comes from the body's timer, so the face carries on where it was when the
    // head moves to another block.
    const float phase = std::fmod(faceIdleTimer, length) / length;
    if (Log::IsDebugBuild()) Log::Info(FormatFaceLine(length, faceIdleTimer, phase));
    // Play takes the start as a fraction of the state, not in seconds: a timer of 7.5 with a
    // length of 2 leaves 1.5, which gives 0.75.
    animator->Play(FACE_STATE, 0, phase);
}

void BodyBlock::ShowSelectionMark(bool shown) {
    if (GameObject* mark = m_selectionMark.Get()) mark->SetActive(shown);
}

// Entering upwards and leaving to the right gives bottom-left and bottom-right joined with
// top-right and bottom-right, so only top-left is hidden. Each piece is set either way, which
// clears what an earlier shape left behind; None for both hides all four.
void BodyBlock::SetCorners(eBlockDirection fromDir, eBlockDirection toDir) {
    const unsigned shown = FromCorners(fromDir) | ToCorners(toDir);
    Show(m_cornerTopLeft, shown & kTL);
    Show(m_cornerTopRight, shown & kTR);
    Show(m_cornerBottomLeft, shown & kBL);
    Show(m_cornerBottomRight, shown & kBR);
}

} // namespace sl
