/*
 * Turns walk and jump requests into velocity on the object's rigid body. SetWalkDirection and Jump
 * act at once, while FixedUpdate casts a box downward to track whether the body is on the ground
 * and Update runs down two timers. Those timers make jumping forgiving: one remembers a jump asked
 * for shortly before landing, the other allows one shortly after walking off an edge.
 */
#include "player/CharacterMovement.h"

#include "audio/SystemAudio.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics2D.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Clock.h"

namespace sl {

void CharacterMovement::Describe(TypeBuilder<CharacterMovement>& b) {
    b.Field("m_speed", &CharacterMovement::m_speed)
        .Field("m_jumpForce", &CharacterMovement::m_jumpForce)
        .Field("m_faceWalkingDirection", &CharacterMovement::m_faceWalkingDirection)
        .Field("m_groundDetectDistance", &CharacterMovement::m_groundDetectDistance)
        .Field("m_groundBoxDetectSize", &CharacterMovement::m_groundBoxDetectSize)
        .Field("m_earlyJumpToleranceTime", &CharacterMovement::m_earlyJumpToleranceTime)
        .Field("m_lateJumpToleranceTime", &CharacterMovement::m_lateJumpToleranceTime)
        .Field("m_soundJump", &CharacterMovement::m_soundJump)
        .Field("m_soundLand", &CharacterMovement::m_soundLand)
        .Field("m_soundWalk", &CharacterMovement::m_soundWalk);
}

void CharacterMovement::Awake() {
    m_rigidBody = GetComponent<Rigidbody2D>();
}

Vec2 CharacterMovement::Velocity() const {
    const Rigidbody2D* body = m_rigidBody.Get();
    return body ? body->Velocity() : Vec2{};
}

void CharacterMovement::SetVelocity(Vec2 v) {
    if (Rigidbody2D* body = m_rigidBody.Get()) body->SetVelocity(v);
}

void CharacterMovement::SetWalkDirection(Vec3 walkDirection) {
    // A crouching body does not walk on ground; in the air it does.
    if (m_grounded && m_crouching) walkDirection = {};
    // The vertical speed is kept so that falling and jumping go on.
    SetVelocity({walkDirection.x * m_speed, Velocity().y});
    const float lengthSq = walkDirection.x * walkDirection.x + walkDirection.y * walkDirection.y +
                           walkDirection.z * walkDirection.z;
    // This is a squared length, so 1e-10 stands for a length of 1e-5.
    m_walking = lengthSq >= 1e-10f;
    if (!m_walking) {
        StopWalkSound();
        return;
    }
    if (m_faceWalkingDirection) transform().SetLocalScale({walkDirection.x, 1, 1});
    if (!m_grounded) {
        StopWalkSound();
        return;
    }
    // Repeated calls while walking let the sound play on instead of restarting it.
    if (WalkSoundPlaying()) return;
    m_soundWalkSource = SystemAudio::Play(m_soundWalk);
    const AudioSource* started = m_soundWalkSource.Get();
    m_soundWalkClip = started ? started->Clip() : nullptr;
}

// The pool lends its sources: once the walking sound has ended, its source may already play
// another sound (the win sound, say), which is neither restarted nor stopped from here.
bool CharacterMovement::WalkSoundPlaying() const {
    const AudioSource* source = m_soundWalkSource.Get();
    return source && source->IsPlaying() && source->Clip() == m_soundWalkClip;
}

void CharacterMovement::StopWalkSound() {
    if (!WalkSoundPlaying()) return;
    SystemAudio::Stop(m_soundWalkSource, WALK_SOUND_FADE);
    // Letting go of the source makes WalkSoundPlaying false at once, so walking again during the
    // fade starts a new sound.
    m_soundWalkSource.Reset();
}

void CharacterMovement::Jump() {
    if (m_crouching) return;
    if (m_grounded || m_lateJumpTimer > 0) {
        SystemAudio::Play(m_soundJump);
        SetVelocity({Velocity().x, m_jumpForce});
        // With this cleared, FixedUpdate does not take the fall after a jump for a walk off an
        // edge, and starts no late-jump time.
        m_grounded = false;
        return;
    }
    m_earlyJumpTimer = m_earlyJumpToleranceTime;
}

void CharacterMovement::Update() {
    const float dt = Time::deltaTime();
    if (m_earlyJumpTimer > 0) m_earlyJumpTimer -= dt;
    if (m_lateJumpTimer > 0) m_lateJumpTimer -= dt;
}

void CharacterMovement::FixedUpdate() {
    const Vec3 p = transform().Position();
    const Hit2D ground = Physics2D::BoxCast(p.XY(), m_groundBoxDetectSize, 0, {0, -1},
                                            m_groundDetectDistance, LayerMask::GetMask("Ground"));
    const float vy = Velocity().y;
    if (ground) {
        // Just after a jump the box may still reach the ground; the upward speed keeps that from
        // counting as a landing.
        if (vy <= 0 && !m_grounded) Land();
    } else if (vy < 0 && m_grounded) {
        m_grounded = false;
        // With a tolerance of 0.1 s, a jump asked for 0.06 s after the edge still works; one at
        // 0.12 s is kept as an early jump.
        m_lateJumpTimer = m_lateJumpToleranceTime;
    }
}

void CharacterMovement::Land() {
    // Set before the call to Jump, which tests it and could otherwise put the remembered jump off
    // again.
    m_grounded = true;
    if (m_earlyJumpTimer > 0) {
        m_earlyJumpTimer = 0;
        Jump();
    } else {
        SystemAudio::Play(m_soundLand);
    }
}

} // namespace sl
