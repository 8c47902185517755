#pragma once
// Owns the player's block body: reads the expand and contract controls once a frame, repeats
// a held control at an accelerating rate, grows or shrinks the body by one block, plays the
// matching cues and keeps the body's appearance in step.

#include "audio/AudioCue.h"
#include "body/BodyBlock.h"
#include "body/ControlFrame.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Sprite.h"

#include <array>
#include <utility>
#include <vector>

namespace sl {

class BodyBlockManager : public Behaviour {
    SL_COMPONENT(BodyBlockManager, Behaviour)
public:
    static constexpr int GRID_WIDTH = 64;
    static constexpr int GRID_HEIGHT = 64;
    static inline const std::array<Vec2, 4> UNIT_DIRECTIONS = {Vec2{0, 1}, Vec2{0, -1}, Vec2{-1, 0},
                                                               Vec2{1, 0}};
    static constexpr std::array<eBlockDirection, 4> DIRECTION_OPPOSITE = {
        eBlockDirection::Down, eBlockDirection::Up, eBlockDirection::Right, eBlockDirection::Left};
    static inline const std::array<Quat, 4> BLOCK_DIRECTION_ROTATIONS = {
        Quat::AboutZ(0), Quat::AboutZ(180), Quat::AboutZ(90), Quat::AboutZ(-90)};
    static constexpr Vec3 ARM_R_OFFSET{15.5f, 9.5f, 0};
    static constexpr Vec3 ARM_L_OFFSET{-15.5f, 9.5f, 0};
    static constexpr std::array<int, 4> ARM_L_SORTORDER = {-2, -2, -2, 2};
    static constexpr std::array<int, 4> ARM_R_SORTORDER = {-2, -2, 2, -2};

    /// The most blocks level data may allow (the HUD shows a piece for each).
    static constexpr int kMostBlocks = 1000;

    static void Describe(TypeBuilder<BodyBlockManager>& b);

    void SelectBlock(BodyBlock* block);
    void OnExpandButtonHeld(eBlockDirection direction);
    bool Expand(eBlockDirection direction);
    bool Contract(BodyBlock* block);
    int GetCurrentBlocks() const { return m_currBlocks; }
    int GetMaxBlocks() const { return m_maxBlocks; }
    void IncreaseMaxBlocks() { ++m_maxBlocks; }
    bool GetHasStandingRoom() const;
    void UpdateSprites();

    /// One frame of control handling for the given control state, with the frame's time step.
    void HandleControls(const ControlFrame& controls);

    BodyBlock* GetRootBlock() const { return m_rootBlock.Get(); }
    BodyBlock* GetSelectedBlock() const { return m_selectedBlock.Get(); }
    float GetFaceIdleTimer() const { return m_faceIdleTimer; }

    void Start() override;
    void Update() override;

    // Level data.
    bool m_multilimb = false;
    int m_maxBlocks = 4;
    Ref<BodyBlock> m_blockTemplate;
    Ref<BodyBlock> m_rootBlock;
    Sprite m_spriteBody, m_spriteBodySmallL, m_spriteBodySmallR, m_spriteBodySmallU, m_spriteFeet,
        m_spriteHead, m_spriteHeadSmall, m_spriteNeck, m_spritePantsLR, m_spritePantsU;
    Ref<AudioCue> m_soundExpand;
    Ref<AudioCue> m_soundContract;
    Ref<AudioCue> m_soundOverstretch;
    Ref<Rigidbody2D> m_armRight, m_armLeft, m_armRightShort, m_armLeftShort;
    float m_expandRepeatMinTime = 0.05f;
    float m_expandRepeatMaxTime = 0.1f;
    float m_expandLerpTime = 0.5f;

private:
    /// The shared repeat rule: advances `held` and `timer` by dt; whether the action fires.
    bool Repeat(float& held, float& timer) const;
    void RunContract();
    void ShrinkFromRoot();
    void MoveRootTowards(BodyBlock& root, BodyBlock& first, Vec3 offset);
    /// The size of a block of the template (the root block's without one).
    Vec2 RoomSize() const;
    /// Tells the host that the body's controls were used this frame.
    void NotifyControlsUsed() const;
    /// The box query of a 0.9-block box at `point` against the layers of `mask`.
    Hit2D RoomTest(Vec2 point, int mask) const;
    bool CarriedObjectBlocks(Vec2 point) const;
    /// A new block below `from` at `local` in from's space.
    BodyBlock& GrowBlock(BodyBlock& from, eBlockDirection direction, Vec3 local);
    void AfterChange(const char* action);
    /// The mark on the selected block, shown while a branching body has more than one block.
    void ShowSelectionMark();
    void Play(const Ref<AudioCue>& cue) const;

    // Appearance.
    void AppearanceOne(BodyBlock& root);
    void AppearanceTwo(BodyBlock& root);
    void AppearanceChain(BodyBlock& root);
    /// Blocks off the chain (side branches) show plain body blocks joined to their neighbours.
    void AppearanceBranches(BodyBlock& root);
    void PlaceArms(const BodyBlock& at, eBlockDirection d);
    void ShowArms(bool longArms);

    Ref<BodyBlock> m_selectedBlock;
    int m_currBlocks = 1;
    bool m_playedOverstretch = false;
    float m_faceIdleTimer = 0;
    float m_contractButtonHeldTime = 0;
    float m_contractRepeatTimer = 0;
    float m_expandRepeatTimer = 0;
    float m_expandButtonHeldTime = 0;
    eBlockDirection m_expandButtonDir = eBlockDirection::None;
    Vec3 m_rightArmPos{};
    Vec3 m_leftArmPos{};
    /// Kept between appearance refreshes so a refresh allocates nothing once it has grown.
    std::vector<std::pair<BodyBlock*, eBlockDirection>> m_branchWalk;
};

} // namespace sl
