#pragma once
// One square block of the player's body: a node of the tree of blocks that records its
// neighbours by direction, its selection and size, the object it carries, and how it looks.

#include "body/Carryable.h"
#include "body/eBlockDirection.h"
#include "platform/anim/Animator.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"

#include <array>

namespace sl {

class BodyBlock : public Behaviour {
    SL_COMPONENT(BodyBlock, Behaviour)
public:
    static void Describe(TypeBuilder<BodyBlock>& b);

    eBlockDirection GetNextSibling() const { return m_next; }
    eBlockDirection GetPrevSibling() const { return m_prev; }
    /// The neighbour in `direction`; absent for None, Count or a destroyed block.
    BodyBlock* GetSibling(eBlockDirection direction) const;
    int GetSiblingCount() const;
    /// The first present neighbour scanning Up, Down, Left, Right.
    BodyBlock* GetFirstSibling() const;
    /// Its direction; Left when there is none (callers ask only when there is one).
    eBlockDirection GetFirstSiblingDirection() const;
    BodyBlock* GetParentBlock() const { return GetFirstSibling(); }

    /// Links `block` as the newest child; a carried object climbs onto it when `dir` is Up.
    void SetNextSibling(eBlockDirection dir, BodyBlock* block);
    void SetPrevSibling(eBlockDirection dir, BodyBlock* block);
    void ClearNextSibling() { m_next = eBlockDirection::None; }
    /// After the newest child went: m_next names a child still present (the first of Up,
    /// Down, Left, Right), or None, so the chain goes on through a remaining branch.
    void FollowRemainingChild();
    void ClearPrevSibling() { m_prev = eBlockDirection::None; }
    void ClearSiblings();
    /// Hands over or drops a carried object, then destroys the block's object (end of frame).
    void Remove();
    /// Empties one slot (a hand-over clears the lower block's Up slot).
    void ClearSlot(eBlockDirection dir);

    void Select() { m_selected = true; }
    void Deselect() { m_selected = false; }
    bool GetSelected() const { return m_selected; }
    /// Shows or hides the selection mark (absent in level data: nothing to show).
    void ShowSelectionMark(bool shown);

    Vec2 GetBlockSize() const { return m_size; }
    /// The extent along `dir`: the width for Left and Right, the height otherwise.
    float GetBlockSize(eBlockDirection dir) const {
        return IsHorizontal(dir) ? m_size.x : m_size.y;
    }

    // Carrying.
    bool IsCarrying() const;
    Carryable* GetCarryable() const { return m_carrying.Get(); }
    /// Puts `carryable` on the topmost block of the upward run from here, unless a block on
    /// the way already carries.
    void StartCarrying(Carryable& carryable);
    void DropCarrying();

    // Appearance.
    /// Sets the sprite turned towards `direction`; starts the face when `isFace`.
    void SetSprite(const Sprite& sprite, eBlockDirection direction, bool isFace,
                   float faceIdleTimer);
    /// Shows the corner pieces on the sides facing the previous and the next block.
    void SetCorners(eBlockDirection fromDir, eBlockDirection toDir);
    SpriteRenderer* GetSpriteRenderer();

    void Start() override;

    // Level data.
    Vec2 m_size{1, 1};
    std::array<Ref<BodyBlock>, 4> m_siblings;
    Ref<GameObject> m_cornerTopLeft;
    Ref<GameObject> m_cornerTopRight;
    Ref<GameObject> m_cornerBottomLeft;
    Ref<GameObject> m_cornerBottomRight;
    Sprite m_defaultSprite;
    Sprite m_leafSprite;
    Ref<Animator> m_animator;
    Ref<GameObject> m_selectionMark;

    /// The head's idle face state of the block's animator.
    static constexpr const char* FACE_STATE = "HeadIdle";

private:
    void HandOverOnRemove();
    void StartFace(float faceIdleTimer);

    bool m_selected = false;
    Ref<SpriteRenderer> m_sprite;
    eBlockDirection m_prev = eBlockDirection::None;
    eBlockDirection m_next = eBlockDirection::None;
    Ref<Carryable> m_carrying;
};

} // namespace sl
