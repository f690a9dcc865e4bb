#include "enemies/Boss1.h"

#include "audio/AudioManager.h"
#include "audio/ParticleManager.h"
#include "elements/BlinkSpriteRenderer.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Interpolation.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Slider.h"
#include "shell/UserInterface.h"

#include <cmath>
#include <numbers>

namespace leapling {

namespace {

// The ground ray reaches this far below the collider.
constexpr float kGroundMargin = 0.2f;
// Sideways force per unit of distance to the player, as a share of the jump force: at 10 units the leap's
// sideways and upward forces are equal.
constexpr float kLeapPerDistance = 0.1f;
// The lives bar closes this share of its gap per second of frame time.
constexpr float kLivesBarRate = 5.0f;
// A hit's blink and protection.
constexpr float kBlinkTime = 0.15f;
constexpr int kBlinkSteps = 7;
constexpr float kProtectionTime = 1.5f;

constexpr const char* kFighting = "Jump";
constexpr const char* kInTheAir = "Jumping";
constexpr const char* kLanded = "Jump";
// Named by the leap's rules, though nothing enters it.
constexpr const char* kPreparing = "PreparingJump";

}  // namespace

void Boss1::Reflect(TypeBuilder<Boss1>& type) {
    type.Field("currentAction", &Boss1::currentAction)
        .Field("currentState", &Boss1::currentState)
        .Field("player", &Boss1::player)
        .Field("jumpForce", &Boss1::jumpForce)
        .Field("jumpDelay", &Boss1::jumpDelay)
        .Field("groundLayerMask", &Boss1::groundLayerMask)
        .Field("maxLives", &Boss1::maxLives)
        .Field("lives", &Boss1::lives)
        .Field("livesSlider", &Boss1::livesSlider)
        .Field("canBeSmashed", &Boss1::canBeSmashed)
        .Field("wall", &Boss1::wall)
        .Field("lights", &Boss1::lights)
        .State("rb", &Boss1::rb_)
        .State("animator", &Boss1::animator_)
        .State("wasGrounded", &Boss1::wasGrounded_)
        .State("pointer", &Boss1::pointer_)
        .State("jumpArmed", &Boss1::jumpArmed_)
        .Method("Enable", &Boss1::Enable)
        .Method("RemoveLife", &Boss1::RemoveLife)
        .Method("ApplyJump", &Boss1::ApplyJump)
        .Method("Die", &Boss1::Die);
}

void Boss1::OnStart() {
    rb_ = &RequireComponent<Rigidbody2D>("Rigidbody2D");
    animator_ = &RequireComponent<Animator>("Animator");
    RequireComponent<Collider2D>("collider");
    RequireComponent<SpriteRenderer>("SpriteRenderer");
    wasGrounded_ = true;
    SceneObject& aim = GetEngine().GetWorld().CreateObject("Pointer", &GetTransform());
    aim.GetTransform().SetLocalPosition({0.0f, 0.0f, 0.0f});
    pointer_ = &aim;
}

void Boss1::OnFrame() {
    const bool grounded = IsGrounded();
    animator_->SetBool("Grounded", grounded);
    if (grounded) Face();
    if (currentAction == kFighting) {
        if (grounded && currentState != kPreparing && !jumpArmed_) StartRoutine(Jump());
        if (currentState == kInTheAir && grounded) currentState = kLanded;
    }
    EaseLivesBar();
    if (!wasGrounded_ && grounded) {
        if (AudioManager::instance) AudioManager::instance->PlaySound("Boss1_Stomp", GetTransform().Position());
        if (UserInterface::instance) UserInterface::instance->TriggerCameraShake("CameraShakeBoss1");
        rb_->SetVelocity({});
    }
    wasGrounded_ = grounded;
}

void Boss1::Face() {
    if (!player) return;
    const float x = GetTransform().Position().x;
    const float playerX = player->GetTransform().Position().x;
    // The art faces left: mirrored, it looks right. Straight above it, the player changes nothing.
    if (x == playerX) return;
    const bool playerOnTheRight = x < playerX;
    if (SpriteRenderer* sprite = GetComponent<SpriteRenderer>()) sprite->flipX = playerOnTheRight;
    if (lights) lights->GetTransform().SetLocalEulerAngles({0.0f, playerOnTheRight ? 180.0f : 0.0f, 0.0f});
}

void Boss1::EaseLivesBar() {
    if (!livesSlider || maxLives <= 0) return;
    const float share = static_cast<float>(lives) / static_cast<float>(maxLives);
    const float step = GetEngine().GetTime().DeltaTime() * kLivesBarRate;
    livesSlider->SetValue(Lerp(livesSlider->value, share, step));
}

bool Boss1::IsGrounded() const {
    Collider2D* collider = GetComponent<Collider2D>();
    if (collider == nullptr) return false;
    const Bounds2D box = collider->Bounds();
    const float length = box.size.y * 0.5f + kGroundMargin;
    const int mask = GetEngine().GetPhysics().LayerMask(groundLayerMask);
    for (const RaycastHit& hit : GetEngine().GetPhysics().RaycastAll(box.centre, {0.0f, -1.0f}, length, mask)) {
        // Its own colliders are no ground; those of objects under it are.
        if (hit.object != &GetObject()) return true;
    }
    return false;
}

Routine Boss1::Jump() {
    jumpArmed_ = true;
    co_await WaitSeconds{jumpDelay};
    if (animator_) animator_->SetTrigger("Jump");
}

void Boss1::ApplyJump() {
    currentState = kInTheAir;
    jumpArmed_ = false;
    if (AudioManager::instance) AudioManager::instance->PlaySound("Boss1_Jump", GetTransform().Position());
    if (!player || !pointer_ || !rb_) return;
    const Vector3 from = GetTransform().Position();
    const Vector3 playerAt = player->GetTransform().Position();
    // The pointer looks along the ground at the player: its forward axis's x is the leap's side.
    const Vector3 aim{playerAt.x - from.x, 0.0f, -from.z};
    if (aim.Length() > 0.0f) {
        const float yaw = std::atan2(aim.x, aim.z) * 180.0f / std::numbers::pi_v<float>;
        pointer_->GetTransform().SetRotation(Quaternion::Euler({0.0f, yaw, 0.0f}));
    }
    const float side = pointer_->GetTransform().TransformDirection({0.0f, 0.0f, 1.0f}).x;
    const float distance = (playerAt - from).Length();
    rb_->AddForce({side * jumpForce * distance * kLeapPerDistance, jumpForce});
}

void Boss1::Enable(float delay) { StartRoutine(EnableWithDelay(delay)); }

Routine Boss1::EnableWithDelay(float delay) {
    if (wall) wall->SetActive(true);
    co_await WaitSeconds{delay};
    canBeSmashed = true;
    currentAction = kFighting;
    if (livesSlider) livesSlider->GetObject().SetActive(true);
}

void Boss1::RemoveLife() {
    if (!canBeSmashed) return;
    --lives;
    if (lives <= 0) {
        Die();
        return;
    }
    if (BlinkSpriteRenderer* blink = GetComponent<BlinkSpriteRenderer>()) {
        blink->StartRoutine(blink->BlinkCoroutine(kBlinkTime, kBlinkSteps));
    }
    StartRoutine(SmashCooldown());
}

Routine Boss1::SmashCooldown() {
    canBeSmashed = false;
    co_await WaitSeconds{kProtectionTime};
    canBeSmashed = true;
}

void Boss1::Die() {
    ParticleManager::SpawnAt("Boss1Death", GetTransform());
    StopAllRoutines();
    jumpArmed_ = false;
    // A blink still running would draw the burst boss again, and a leap its animation already took up would
    // still take off.
    if (BlinkSpriteRenderer* blink = GetComponent<BlinkSpriteRenderer>()) blink->StopAllRoutines();
    if (animator_) animator_->SetEnabled(false);
    // It stays where it burst: without its colliders the body would fall through the floor and land on the way.
    if (rb_) rb_->SetEnabled(false);
    if (SpriteRenderer* sprite = GetComponent<SpriteRenderer>()) sprite->SetEnabled(false);
    for (Collider2D* collider : GetObject().GetComponents<Collider2D>()) collider->SetEnabled(false);
    currentAction.clear();
    if (UserInterface::instance) UserInterface::instance->FinishLevel();
    if (lights) lights->SetActive(false);
}

}  // namespace leapling
