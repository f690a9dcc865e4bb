// What happens to the player because of what it touches, overlaps and stands on, and the death sequence.

#include "player/PlayerMovement.h"

#include "audio/AudioManager.h"
#include "audio/ParticleManager.h"
#include "camera/CameraArea.h"
#include "camera/CameraBehaviour.h"
#include "elements/CrackingBlock.h"
#include "elements/ElementTags.h"
#include "elements/JumpOrb.h"
#include "enemies/Boss1.h"
#include "enemies/Enemy.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Contact.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "player/PlayerTags.h"
#include "shell/UserInterface.h"

namespace leapling {

namespace {

// The death throw: straight up for one step, and a spin against the direction of the run.
constexpr float kDeathThrowForce = 300.0f;
constexpr float kDeathSpinTorque = 200.0f;
// The dying player is drawn over the level's sprites as it falls through them.
constexpr int kDeathSortingOrder = 5;
// Protection after a stomp, and after a boss hit that is not the last.
constexpr float kEnemyStompImmunity = 0.1f;
constexpr float kBossHitImmunity = 0.5f;
// The boss's sideways push per unit of bounce force.
constexpr float kBossPushPerForce = 0.045f;
// The boss wakes this long after the player first overlaps it.
constexpr float kBossWakeDelay = 2.0f;
// After the final boss stomp the level fades out on its own.
constexpr float kBossFinishFadeDelay = 2.0f;

// A solid contact is about the other party's body, or its collider when it has none.
SceneObject& ContactObject(const Contact& contact) {
    if (Rigidbody2D* body = contact.other->AttachedRigidbody()) return body->GetObject();
    return contact.other->GetObject();
}

}  // namespace

void PlayerMovement::OnContactBegin(const Contact& contact) {
    UpdateCollisionDetection();
    SceneObject& other = ContactObject(contact);
    // Each rule may start the death; the routine lets only the first one through.
    if (other.CompareTag(PlayerTags::Enemy) && !IsOnTopOf(PlayerTags::Enemy)) StartRoutine(Respawn());
    if (other.CompareTag(PlayerTags::Death) || other.CompareTag(PlayerTags::Bullet)) StartRoutine(Respawn());
    // Whatever was touched: standing on something deadly kills at the next contact.
    if (IsOnTopOf(PlayerTags::Death)) StartRoutine(Respawn());
    if (other.CompareTag(PlayerTags::Boss) && !IsOnTopOf(PlayerTags::Boss)) StartRoutine(Respawn());
}

void PlayerMovement::OnOverlapBegin(Collider2D& other) {
    SceneObject& object = other.GetObject();
    if (object.CompareTag(PlayerTags::Coin)) {
        // Always taken; whether it counts is the hub's business (not in speedrun mode).
        object.Destroy();
        AudioManager::Play("Coin");
        if (UserInterface::instance) UserInterface::instance->AddCoin();
    }
    if (object.CompareTag(PlayerTags::Enemy)) {
        if (Enemy* enemy = object.GetComponentInParent<Enemy>()) enemy->player = &GetObject();
    }
    if (object.GetComponent<CameraArea>() != nullptr && CameraBehaviour::instance) {
        CameraBehaviour::instance->AddArea(object);
    }
    if (object.Name() == PlayerTags::Goal) ReachGoal(object);
    if (object.CompareTag(ElementTags::MovingPlatform)) platformToFollow_ = object.GetComponent<Rigidbody2D>();
    // Any collider of the boss or under it wakes it, at every overlap.
    if (Boss1* boss = object.GetComponentInParent<Boss1>()) boss->Enable(kBossWakeDelay);
    if (object.Name() == PlayerTags::JumpOrb) {
        if (JumpOrb* orb = object.GetComponent<JumpOrb>()) BoostOffOrb(*orb);
    }
}

void PlayerMovement::OnOverlapEnd(Collider2D& other) {
    SceneObject& object = other.GetObject();
    if (object.CompareTag(PlayerTags::Enemy)) {
        if (Enemy* enemy = object.GetComponentInParent<Enemy>()) enemy->player = nullptr;
    }
    if (object.GetComponent<CameraArea>() != nullptr && CameraBehaviour::instance) {
        CameraBehaviour::instance->RemoveArea(object);
    }
    // Leaving any platform's volume lets go of the one recorded, even while another one is still overlapped.
    if (object.CompareTag(ElementTags::MovingPlatform)) platformToFollow_ = nullptr;
}

void PlayerMovement::ReachGoal(SceneObject& goal) {
    allowedToMove = false;
    CameraBehaviour* camera = CameraBehaviour::instance.Get();
    if (camera != nullptr) camera->objectToFocus = &goal;
    // The goal hangs from its holder, whose parent plays the flight.
    const Transform* holder = goal.GetTransform().Parent();
    if (holder != nullptr && holder->Parent() != nullptr) {
        if (Animator* flight = holder->Parent()->Owner().GetComponent<Animator>()) flight->SetTrigger("Fly");
    }
    if (UserInterface* hub = UserInterface::instance.Get()) {
        hub->FinishLevel();
        hub->canPause = false;
    }
    StopForGood();
    immortal = true;
    if (camera != nullptr) camera->isFollowingHelmet = true;
    // Game time stands still; the camera's glide and the hub's reveal run on real time.
    GetEngine().GetTime().SetTimeScale(0.0f);
}

void PlayerMovement::BoostOffOrb(JumpOrb& orb) {
    rb_->SetVelocity({rb_->Velocity().x, 0.0f});
    rb_->AddForce({0.0f, jumpOrbForce});
    orb.StartRoutine(orb.RespawnCoroutine(orb.respawnTime));
    if (UserInterface::instance) UserInterface::instance->TriggerCameraShake("JumpOrb");
    AudioManager::Play("JumpOrb");
}

void PlayerMovement::StopForGood() {
    customHorizontalForce = 0.0f;
    rb_->SetVelocity({0.0f, rb_->Velocity().y});
    rb_->freezePositionX = true;
    rb_->freezeRotation = true;
}

void PlayerMovement::StompGroundObjects() {
    // A copy: a stomp may change what lies underfoot.
    const std::vector<Ref<SceneObject>> underfoot = groundObjects_;
    for (const Ref<SceneObject>& ground : underfoot) {
        if (!ground) continue;
        if (ground->CompareTag(PlayerTags::Enemy)) StompEnemy(*ground);
        if (ground && ground->CompareTag(PlayerTags::Boss)) StompBoss(*ground);
    }
}

void PlayerMovement::StompEnemy(SceneObject& enemyObject) {
    Enemy* enemy = enemyObject.GetComponentInParent<Enemy>();
    if (enemy == nullptr) return;
    if (!enemy->canBeSmashed) {
        StartRoutine(Respawn());
        return;
    }
    enemy->Smash();
    enemySmashForce_ = {0.0f, enemySmashJumpForce, 0.0f};
    AudioManager::Play("Stomp");
    StartRoutine(BeTemporarilyImmortal(kEnemyStompImmunity));
}

void PlayerMovement::StompBoss(SceneObject& bossObject) {
    Boss1* boss = bossObject.GetComponent<Boss1>();
    if (boss == nullptr) return;
    // Away from the boss's middle; from right above it, to the left. Whole units, rounded towards zero.
    const float side = GetTransform().Position().x > bossObject.GetTransform().Position().x ? 1.0f : -1.0f;
    const float push =
        static_cast<float>(static_cast<int>(side * static_cast<float>(bossSmashJumpForce) * kBossPushPerForce));
    // The bounce comes whether or not the boss can be hit now.
    enemySmashForce_ = {0.0f, static_cast<float>(bossSmashJumpForce), 0.0f};
    customHorizontalForce = push;
    if (!boss->canBeSmashed) return;
    AudioManager::Play("Stomp");
    bossObject.SendMessage("RemoveLife");
    if (boss->lives >= 1) {
        StartRoutine(BeTemporarilyImmortal(kBossHitImmunity));
        return;
    }
    // The final stomp: the camera follows the player again but no longer moves by physics, and the level ends.
    CameraBehaviour* camera = CameraBehaviour::instance.Get();
    if (camera != nullptr && camera->currentArea) {
        if (CameraArea* area = camera->currentArea->GetComponent<CameraArea>()) area->followPlayer = true;
    }
    if (camera != nullptr) camera->smashedBoss = true;
    allowedToMove = false;
    immortal = true;
    if (UserInterface* hub = UserInterface::instance.Get()) {
        hub->CallFadeOut(kBossFinishFadeDelay);
        hub->FinishLevel();
    }
    StopForGood();
    if (camera != nullptr) camera->isFollowingHelmet = true;
}

void PlayerMovement::ApplyStompBounce() {
    // Only the last stomp before this step counts: the bounce replaces, never adds.
    if (!(enemySmashForce_.Length() > 0.0f)) return;
    rb_->SetVelocity({});
    rb_->AddForce({enemySmashForce_.x, enemySmashForce_.y});
    enemySmashForce_ = {};
}

void PlayerMovement::CrackBlocksUnderfoot() {
    for (const Ref<SceneObject>& ground : groundObjects_) {
        if (!ground || !ground->CompareTag(ElementTags::CrackingBlock)) continue;
        if (CrackingBlock* block = ground->GetComponent<CrackingBlock>()) block->Crack();
    }
}

void PlayerMovement::DieOnFallingOutOfTheLevel() {
    // A body squeezed into the ground (a platform pressing it into a corner) drops through the level's colliders;
    // without this the fall would never end. A dead body falls through the level on purpose: its collider is off.
    if (respawning_ || immortal || !mainCollider_ || !mainCollider_->IsEnabled()) return;
    if (GetTransform().Position().y < fallLimit) StartRoutine(Respawn(true));
}

Routine PlayerMovement::Respawn(bool fellOut) {
    // Invincibility spares the player everything that kills but a fall out of the level.
    const bool spared = !fellOut && UserInterface::instance && UserInterface::instance->Invincible();
    if (!immortal && !respawning_ && !spared) Die();
    co_await WaitSeconds{respawnTime};
    respawning_ = false;
}

void PlayerMovement::Die() {
    UserInterface* hub = UserInterface::instance.Get();
    if (hub != nullptr) {
        hub->TriggerCameraShake("DeathShake");
        hub->AddDeathCount();
    }
    AudioManager::Play("Death");
    ParticleManager::SpawnAt(deathParticleName, GetTransform());
    mainCollider_->SetEnabled(false);
    allowedToMove = false;
    respawning_ = true;
    // Thrown up and, unless it stood still, spun against its run, the body falls through the level.
    rb_->freezePositionX = false;
    rb_->freezeRotation = false;
    const Vector2 velocity = rb_->Velocity();
    rb_->SetVelocity({velocity.x, 0.0f});
    rb_->AddForce({0.0f, kDeathThrowForce});
    if (velocity.x > 0.0f) rb_->AddTorque(-kDeathSpinTorque);
    if (velocity.x < 0.0f) rb_->AddTorque(kDeathSpinTorque);
    if (hub != nullptr) hub->CallDeathFadeOut();
    for (SpriteRenderer* renderer : GetObject().GetComponentsInChildren<SpriteRenderer>()) {
        renderer->sortingOrder = kDeathSortingOrder;
    }
}

Routine PlayerMovement::BeTemporarilyImmortal(float time) {
    immortal = true;
    co_await WaitSeconds{time};
    immortal = false;
}

}  // namespace leapling
