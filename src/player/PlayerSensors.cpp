// What the player stands on and touches, known only from ray casts: a fan of rays down from the feet and one
// ray to each side from the pivot.

#include "player/PlayerMovement.h"

#include "elements/ElementTags.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "player/PlayerTags.h"
#include "shell/UserInterface.h"

#include <algorithm>
#include <optional>

namespace leapling {

namespace {

// Ground rays start this far below the collider's centre, as a fraction of its height: 0.2 of the height above
// its bottom, so a ray never starts under a floor the feet have sunk into.
constexpr float kGroundRayStart = -0.6f * 0.5f;
// The ground rays spread over this share of the collider's width.
constexpr float kGroundRaySpread = 0.95f;
// Under forgiving jumps a ray just past each side of the collider finds the ledge corner a body can rest on
// outside the spread (the physics' skin holds a box up a little beyond its edge).
constexpr float kCornerRayReach = 0.01f;
// Wall rays reach this far past the collider's side (for a collider centred on the pivot).
constexpr float kWallReach = 0.05f;
// An enemy or the boss is underfoot only with the feet at most this far below the top of the collider a ground ray
// met, plus the fall of the last physics step: a landing sinks the feet into the enemy by up to about one step's
// fall before the contact pushes them out, while a side contact at floor height has them a whole enemy height (0.75
// units or more) below its top.
constexpr float kStompTolerance = 0.1f;
// Upwards faster than this, in units per second, the player is rising: what it passes on the way up is not under it.
constexpr float kRisingSpeed = 0.5f;

// Whether an object a ground ray met can be stomped: an enemy or the boss, as opposed to ground of any kind.
bool IsStompable(const SceneObject& object) {
    return object.CompareTag(PlayerTags::Enemy) || object.CompareTag(PlayerTags::Boss);
}

}  // namespace

void PlayerMovement::UpdateCollisionDetection() {
    // The rays are cast again only when something they depend on moved: the physics world (a step, a collider
    // coming or going, a teleport), the collider's box, the pivot or the probe settings. Tags are read every time.
    ProbeKey key;
    if (mainCollider_) {
        key.bounds = mainCollider_->Bounds();
        key.pivot = GetTransform().Position().XY();
    }
    key.revision = GetEngine().GetPhysics().Revision();
    key.hasCollider = static_cast<bool>(mainCollider_);
    key.groundRaycasts = groundRaycasts;
    key.groundDistance = groundDistance;
    key.groundMask = groundMask_;
    key.wallMask = wallMask_;
    key.rising = IsRising();
    key.landingReach = landingReach_;
    key.forgiving = ForgivingJumps();
    if (probedAt_ != key) {
        // The rays start from the box and pivot just read, as GetGroundObjects and HitWall would read them.
        const bool seeing = static_cast<bool>(mainCollider_);
        groundObjects_ = seeing && groundRaycasts >= 2 ? CastGroundRays(key.bounds, key.rising, key.forgiving)
                                                       : std::vector<Ref<SceneObject>>{};
        hitLeftWall_ = seeing && CastWallRay(-1.0f, key.pivot, key.bounds);
        hitRightWall_ = seeing && CastWallRay(1.0f, key.pivot, key.bounds);
        probedAt_ = key;
    }
    isGrounded_ = IsGrounded();
}

ValueProblem PlayerMovement::CheckValues() const {
    if (groundRaycasts >= 0 && groundRaycasts <= kMaxGroundRaycasts) return {};
    return {"groundRaycasts",
            "must be from 0 to " + std::to_string(kMaxGroundRaycasts) + " rays, got " + std::to_string(groundRaycasts)};
}

std::vector<Ref<SceneObject>> PlayerMovement::GetGroundObjects() {
    // The rays are spaced over n - 1 gaps: fewer than two rays see no ground at all. Before start-up has found
    // the collider (a contact can reach a player created in the middle of a physics step) nothing is seen.
    if (groundRaycasts < 2 || !mainCollider_) return {};
    return CastGroundRays(mainCollider_->Bounds(), IsRising(), ForgivingJumps());
}

bool PlayerMovement::IsRising() const { return rb_ && rb_->Velocity().y > kRisingSpeed; }

std::vector<Ref<SceneObject>> PlayerMovement::CastGroundRays(const Bounds2D& bounds, bool rising, bool forgiving) {
    const float width = bounds.size.x;
    const float firstOffset = (width * -kGroundRaySpread) * 0.5f;
    const float spacing = width * kGroundRaySpread / static_cast<float>(groundRaycasts - 1);
    const float originY = bounds.centre.y + bounds.size.y * kGroundRayStart;

    std::vector<Ref<SceneObject>> found;
    PhysicsWorld& physics = GetEngine().GetPhysics();
    for (int i = 0; i < groundRaycasts; ++i) {
        const Vector2 origin{bounds.centre.x + firstOffset + spacing * static_cast<float>(i), originY};
        const std::optional<RaycastHit> hit = physics.Raycast(origin, {0.0f, -1.0f}, groundDistance, groundMask_);
        if (!hit) continue;
        // The outer rays start inside an enemy the player is pressed against side-on; that enemy is beside the
        // player, not under it, and touching it is a contact like any other.
        if (IsStompable(*hit->object) &&
            (rising || bounds.Min().y < hit->collider->Bounds().Max().y - kStompTolerance - landingReach_)) {
            continue;
        }
        const Ref<SceneObject> object = hit->object;
        if (std::find(found.begin(), found.end(), object) == found.end()) found.push_back(object);
    }
    if (!forgiving || !found.empty()) return found;
    // Only plain ground counts at the corners: what kills, bounces or throws is seen by the rays as ever.
    for (const float side : {-1.0f, 1.0f}) {
        const Vector2 origin{bounds.centre.x + side * (width * 0.5f + kCornerRayReach), originY};
        const std::optional<RaycastHit> hit = physics.Raycast(origin, {0.0f, -1.0f}, groundDistance, groundMask_);
        // A ray that starts inside something (a wall the body slides along) has found no corner.
        if (!hit || hit->object == nullptr || hit->distance <= 0.0f) continue;
        const SceneObject& object = *hit->object;
        const bool plain = !object.CompareTag(PlayerTags::Death) && !object.CompareTag(PlayerTags::Enemy) &&
            !object.CompareTag(PlayerTags::Boss) && !object.CompareTag(ElementTags::Jumper);
        const Ref<SceneObject> ground = hit->object;
        if (plain && std::find(found.begin(), found.end(), ground) == found.end()) found.push_back(ground);
    }
    return found;
}

bool PlayerMovement::IsOnTopOf(std::string_view objectTag) const {
    return std::any_of(groundObjects_.begin(), groundObjects_.end(),
                       [objectTag](const Ref<SceneObject>& object) { return object && object->CompareTag(objectTag); });
}

bool PlayerMovement::IsGrounded() const {
    // An invincible hero stands on spikes and saws as on any ground, so it can always jump out of a pit of them.
    const bool invincible = UserInterface::instance && UserInterface::instance->Invincible();
    const bool deadlyUnderfoot = IsOnTopOf(PlayerTags::Death) && !invincible;
    return !groundObjects_.empty() && !deadlyUnderfoot && !IsOnTopOf(PlayerTags::Enemy) &&
        !IsOnTopOf(PlayerTags::Boss) && !IsOnTopOf(ElementTags::Jumper);
}

bool PlayerMovement::HitLeftWall() { return HitWall(-1.0f); }

bool PlayerMovement::HitRightWall() { return HitWall(1.0f); }

bool PlayerMovement::HitWall(float direction) {
    if (!mainCollider_) return false;
    const Vector2 pivot = GetTransform().Position().XY();
    return CastWallRay(direction, pivot, mainCollider_->Bounds());
}

bool PlayerMovement::CastWallRay(float direction, Vector2 pivot, const Bounds2D& bounds) {
    // From the pivot, not the collider's centre, so only a wall at the pivot's height counts.
    const float length = 0.5f * bounds.size.x + kWallReach;
    return GetEngine().GetPhysics().Raycast(pivot, {direction, 0.0f}, length, wallMask_).has_value();
}

}  // namespace leapling
