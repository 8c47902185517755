/*
 * Runs the player character frame by frame and ends the level. Update settles the crouch first,
 * then the leg height, then walking and jumping, and last the leg animation, which reads the walk
 * axis set just before. The message handlers work beside it: the first death or accepted goal sets
 * m_dead or m_won, which stops the walking and shuts out a later ending, and starts EndOfLevel,
 * the coroutine that plays the sound, fades and loads a scene.
 */
#include "player/Player.h"

#include "audio/SystemAudio.h"
#include "body/BodyBlockManager.h"
#include "body/CarryTarget.h"
#include "body/HUD.h"
#include "core/SystemTime.h"
#include "platform/anim/Animator.h"
#include "platform/app/Application.h"
#include "platform/bridge/Bridge.h"
#include "platform/input/Input.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Camera.h"
#include "platform/save/Progress.h"
#include "platform/scene/Scene.h"
#include "platform/time/Clock.h"
#include "player/CharacterMovement.h"
#include "player/FollowCamera.h"

#include <algorithm>

namespace sl {

namespace {

// Boxes for GroundOverlaps, placed from the body's and the legs' positions. The body box reaches
// from 8 below to 6 above its position (-1 ± 7), the legs box from 6 to 16 above the feet's (11 ±
// 5).
constexpr Vec2 BODY_TEST_OFFSET{0, -1};
constexpr Vec2 BODY_TEST_SIZE{31, 14};
constexpr Vec2 LEGS_TEST_OFFSET{0, 11};
constexpr Vec2 LEGS_TEST_SIZE{15, 10};
constexpr float END_FIRST_WAIT = 0.2f;
constexpr float END_SOUND_WAIT = 0.5f;
constexpr float DEATH_SHAKE_TIME = 0.5f;
constexpr float DEATH_SHAKE_INTENSITY = 10;

bool GroundOverlaps(Vec2 centre, Vec2 size) {
    // A cast of length 0 tests only the place where the box stands, so the direction does not
    // matter.
    return static_cast<bool>(
        Physics2D::BoxCast(centre, size, 0, {0, -1}, 0, LayerMask::GetMask("Ground")));
}

bool EveryTargetFilled(const Scene& scene) {
    // Starts true, so a level without a target lets the goal through.
    bool filled = true;
    scene.ForEach<CarryTarget>(
        [&](const CarryTarget& target) { filled = filled && target.IsFilled(); });
    return filled;
}

} // namespace

void Player::Describe(TypeBuilder<Player>& b) {
    b.Field("m_feet", &Player::m_feet)
        .Field("m_feetCrouch", &Player::m_feetCrouch)
        .Field("m_feetHeightCrouching", &Player::m_feetHeightCrouching)
        .Field("m_uncrouchTime", &Player::m_uncrouchTime)
        .Field("m_soundWin", &Player::m_soundWin)
        .Field("m_soundLose", &Player::m_soundLose)
        .Field("m_soundLotion", &Player::m_soundLotion)
        .Message("MsgDie", &Player::MsgDie)
        .Message("MsgGoal", &Player::MsgGoal)
        .Message("MsgPowerup", &Player::MsgPowerup);
}

void Player::Awake() {
    m_characterMovement = GetComponent<CharacterMovement>();
    m_bodyBlockManager = GetComponentInChildren<BodyBlockManager>();
}

void Player::Update() {
    UpdateCrouch();
    LowerFeet();
    CharacterMovement* mover = m_characterMovement.Get();
    if (mover) mover->SetCrouching(m_crouching);
    Walk();
    AnimateLegs();
}

// m_shouldCrouch is the request the button toggles, m_crouching the state in force. Blocked legs
// crouch the character without a request; as m_shouldCrouch then stays false, each later frame
// tries to stand up again.
void Player::UpdateCrouch() {
    if (Input::GetButtonDown("Crouch")) {
        Bridge::Notify("ShowCtrl");
        m_shouldCrouch = !m_shouldCrouch;
    }
    const bool bodyBlocked =
        GroundOverlaps(transform().Position().XY() + BODY_TEST_OFFSET, BODY_TEST_SIZE);
    const GameObject* feet = m_feet.Get();
    const bool legsBlocked =
        feet &&
        GroundOverlaps(feet->transform().Position().XY() + LEGS_TEST_OFFSET, LEGS_TEST_SIZE);
    GameObject* crouchedLegs = m_feetCrouch.Get();
    if ((legsBlocked || m_shouldCrouch) && !m_crouching) {
        m_crouching = true;
        if (crouchedLegs) crouchedLegs->SetActive(true);
    } else if (m_crouching && !m_shouldCrouch) {
        const BodyBlockManager* body = m_bodyBlockManager.Get();
        // Standing up waits while ground fills the body box, unless the body reports standing
        // room. Returning here leaves the state and the leg height alone, and the next frame tests
        // again.
        if (bodyBlocked && !(body && body->GetHasStandingRoom())) return;
        m_crouching = false;
        if (crouchedLegs) crouchedLegs->SetActive(false);
    } else {
        return;
    }
    // Reached only when the state changed. Going down, the legs snap to the crouching height;
    // getting up, they start from it and LowerFeet brings them down, beginning in this same frame.
    SetFeetHeight(m_feetHeightCrouching);
}

void Player::SetFeetHeight(float height) {
    m_feetHeight = height;
    if (GameObject* feet = m_feet.Get()) {
        const Vec3 local = feet->transform().LocalPosition();
        feet->transform().SetLocalPosition({local.x, m_feetHeight, local.z});
    }
}

void Player::LowerFeet() {
    if (m_crouching || m_feetHeight <= 0) return;
    // No time to come down in (0 or less) brings the legs down at once.
    if (m_uncrouchTime <= 0) {
        SetFeetHeight(0);
        return;
    }
    // With the defaults the rate is 16 / 0.5 = 32 a second, so a frame of 0.1 s takes the height
    // from 16 to 12.8. The clamp keeps the last step from passing 0.
    const float rate = m_feetHeightCrouching / m_uncrouchTime;
    SetFeetHeight(std::max(0.0f, m_feetHeight - Time::deltaTime() * rate));
}

void Player::Walk() {
    CharacterMovement* mover = m_characterMovement.Get();
    if (m_dead || m_won) {
        m_walkAxis = 0;
        if (mover) mover->SetWalkDirection({});
        return;
    }
    m_walkAxis = Input::GetAxis("Horizontal");
    if (mover) mover->SetWalkDirection({m_walkAxis, 0, 0});
    if (!Input::GetButtonDown("Jump")) return;
    Bridge::Notify("ShowCtrl");
    if (mover) mover->Jump();
}

void Player::AnimateLegs() {
    const CharacterMovement* mover = m_characterMovement.Get();
    GameObject* feet = m_feet.Get();
    if (!mover || !feet) return;
    if (Animator* animator = feet->GetComponent<Animator>()) {
        animator->SetBool("Walking", mover->GetWalking());
        animator->SetBool("Grounded", mover->GetGrounded());
    }
    // Standing still keeps the last facing. Past this point the x scale is overwritten with 1 or
    // -1, so another width set on the legs does not survive.
    if (!mover->GetWalking()) return;
    const Vec3 scale = feet->transform().LocalScale();
    // The legs face the way the character walks, whichever device steers it.
    const float facing = m_walkAxis < 0 ? -1.0f : 1.0f;
    feet->transform().SetLocalScale({facing, scale.y, scale.z});
}

void Player::MsgDie() {
    if (m_dead || m_won) return;
    m_dead = true;
    StartSequence(EndOfLevel(m_soundLose, true, {}));
}

void Player::MsgGoal(const std::string& nextLevel) {
    if (m_dead || m_won) return;
    // Returns before m_won is set, so the goal can be tried again once the targets are filled.
    if (!EveryTargetFilled(gameObject().GetScene())) return;
    m_won = true;
    // Recorded at the door, before the closing fade and the next scene's load.
    const BodyBlockManager* body = m_bodyBlockManager.Get();
    Progress::RecordFinish(SceneManager::ActiveSceneName(), Time::timeSinceLevelLoad(),
                           body ? body->GetCurrentBlocks() : 1);
    StartSequence(EndOfLevel(m_soundWin, false, nextLevel));
}

bool Player::WonIn(const Scene& scene) {
    bool won = false;
    scene.ForEach<Player>([&](const Player& player) { won = won || player.m_won; });
    return won;
}

void Player::MsgPowerup() {
    SystemAudio::Play(m_soundLotion);
    if (BodyBlockManager* body = GetComponentInChildren<BodyBlockManager>())
        body->IncreaseMaxBlocks();
}

// The sound and the scene name are taken by value because the coroutine outlives the handler's
// call: the string behind MsgGoal's nextLevel may be gone by the time the load needs it.
Sequence Player::EndOfLevel(Ref<AudioCue> sound, bool died, std::string nextScene) {
    co_await WaitForSeconds{END_FIRST_WAIT};
    if (died) {
        if (HUD* hud = HUD::Get()) hud->ShowDeathPopup();
        // A level without a follow camera dies without the shake.
        const Camera* camera = Camera::Main();
        if (FollowCamera* follow = camera ? camera->GetComponent<FollowCamera>() : nullptr)
            follow->Shake(DEATH_SHAKE_TIME, DEATH_SHAKE_INTENSITY);
    }
    // The sound starts 0.2 s in and the fade follows 0.5 s later, however short the sound is.
    // Without a source, only a pause can hold up the load.
    const Ref<AudioSource> source = SystemAudio::Play(sound);
    co_await WaitForSeconds{END_SOUND_WAIT};
    if (HUD* hud = HUD::Get()) hud->SetFade(true);
    // Sounds play on through a pause, but the level goes on only once the pause is over.
    while ((source && source->IsPlaying()) || SystemTime::Paused())
        co_await WaitForEndOfFrame{};
    // A next scene that cannot load is logged and the game goes back to its first scene, so
    // a won level never leaves the player stuck.
    if (died)
        SceneManager::ReloadActiveScene();
    else
        SceneManager::LoadSceneOrFirst(nextScene,
                                       "the goal reached by '" + gameObject().Name() + "'");
}

} // namespace sl
