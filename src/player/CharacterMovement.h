#pragma once
// Makes the 2D rigid body on its object walk and jump, with a jump asked for shortly before
// landing carried out on landing and one asked for shortly after leaving a ledge still
// allowed; tracks whether the body stands on ground and plays the walk, jump and land cues.

#include "audio/AudioCue.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Rigidbody2D.h"

namespace sl {

class CharacterMovement : public Behaviour {
    SL_COMPONENT(CharacterMovement, Behaviour)
public:
    /// Fade of the walking sound when it stops, seconds.
    static constexpr float WALK_SOUND_FADE = 0.1f;

    static void Describe(TypeBuilder<CharacterMovement>& b);

    /// Sets the horizontal velocity for this frame from `walkDirection.x` times the speed.
    void SetWalkDirection(Vec3 walkDirection);
    void Jump();
    void SetCrouching(bool crouching) { m_crouching = crouching; }
    void SetWalkSpeed(float speed) { m_speed = speed; }
    bool GetWalking() const { return m_walking; }
    bool GetGrounded() const { return m_grounded; }
    bool IsGrounded() const { return m_grounded; }
    bool GetShouldAnimateLegs() const { return m_walking && m_grounded; }
    void StopWalkSound();

    float GetEarlyJumpTimer() const { return m_earlyJumpTimer; }
    float GetLateJumpTimer() const { return m_lateJumpTimer; }
    const Ref<AudioSource>& GetWalkSoundSource() const { return m_soundWalkSource; }

    void Awake() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDisable() override { StopWalkSound(); }
    void OnDestroy() override { StopWalkSound(); }

    // Level data.
    float m_speed = 20;
    float m_jumpForce = 50;
    bool m_faceWalkingDirection = false;
    float m_groundDetectDistance = 10;
    Vec2 m_groundBoxDetectSize{10, 10};
    float m_earlyJumpToleranceTime = 0.1f;
    float m_lateJumpToleranceTime = 0.1f;
    Ref<AudioCue> m_soundJump;
    Ref<AudioCue> m_soundLand;
    Ref<AudioCue> m_soundWalk;

private:
    Vec2 Velocity() const;
    void SetVelocity(Vec2 v);
    void Land();
    bool WalkSoundPlaying() const;

    bool m_grounded = true;
    Ref<Rigidbody2D> m_rigidBody;
    float m_earlyJumpTimer = 0;
    float m_lateJumpTimer = 0;
    Ref<AudioSource> m_soundWalkSource;
    AudioClipRef m_soundWalkClip; // what the walking sound's source was given
    bool m_walking = false;
    bool m_crouching = false;
};

} // namespace sl
