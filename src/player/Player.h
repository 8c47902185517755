#pragma once
// The controller on the player character's root object: turns the controls into walking and
// jumping, crouches on request or where level geometry fills the legs' space, drives the leg
// animation, and answers the trigger tiles' messages: a hazard's `MsgDie`, the exit's `MsgGoal`
// and a lotion's `MsgPowerup`. Death and victory each run a timed sequence ending in a load.

#include "audio/AudioCue.h"
#include "platform/time/Sequence.h"

#include <string>

namespace sl {

class BodyBlockManager;
class CharacterMovement;
class Scene;

class Player : public Behaviour {
    SL_COMPONENT(Player, Behaviour)
public:
    static void Describe(TypeBuilder<Player>& b);

    void MsgDie();
    void MsgGoal(const std::string& nextLevel);
    void MsgPowerup();

    bool IsCrouching() const { return m_crouching; }
    bool GetShouldCrouch() const { return m_shouldCrouch; }
    bool IsDead() const { return m_dead; }
    bool HasWon() const { return m_won; }
    /// Whether a player of `scene` has reached the goal: from then on the win stands.
    static bool WonIn(const Scene& scene);

    void Awake() override;
    void Update() override;

    // Level data.
    Ref<GameObject> m_feet;
    Ref<GameObject> m_feetCrouch;
    float m_feetHeightCrouching = 16;
    float m_uncrouchTime = 0.5f;
    Ref<AudioCue> m_soundWin;
    Ref<AudioCue> m_soundLose;
    Ref<AudioCue> m_soundLotion;

private:
    void UpdateCrouch();
    void SetFeetHeight(float height);
    void LowerFeet();
    void Walk();
    void AnimateLegs();
    /// The shared end of a level: `died` adds the popup and the camera shake.
    Sequence EndOfLevel(Ref<AudioCue> sound, bool died, std::string nextScene);

    Ref<CharacterMovement> m_characterMovement;
    Ref<BodyBlockManager> m_bodyBlockManager;
    bool m_crouching = false;
    bool m_shouldCrouch = false;
    float m_feetHeight = 0;
    float m_walkAxis = 0; // the walk direction given this frame
    bool m_dead = false;
    bool m_won = false;
};

} // namespace sl
