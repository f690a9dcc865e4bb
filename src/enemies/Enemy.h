#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeBuilder.h"

#include <string>
#include <vector>

namespace leapling {

class Rigidbody2D;
struct RaycastHit;

// The common enemy. It patrols (walks the way it faces and turns round at walls and, when asked, at ledges),
// chases the player while the player is inside its detection volume, or stands still. It faces by turning 180
// degrees about the vertical axis, which mirrors it and everything under it. A stomp flattens it, switches off
// whatever else it does (dashing, shooting, sound) and it is gone 3 seconds later; one that cannot be smashed
// kills the player who lands on it instead.
class Enemy : public Component {
public:
    bool autoMove = false;
    bool followPlayer = false;
    bool detectEdge = false;
    bool canBeSmashed = true;
    // Walking speed in units per second.
    float movementSpeed = 1.0f;
    // The player while it is inside the detection volume; the player sets and clears it.
    Ref<SceneObject> player;
    // Layer names the ground, wall and ledge rays look at.
    std::vector<std::string> collisionDetectionLayerMask;
    // Length of the ground ray from the enemy's pivot.
    float groundDistance = 0.6f;

    static void Reflect(TypeBuilder<Enemy>& type);

    void OnStart() override;
    void OnFrame() override;

    // Flattens the enemy for good; nothing when it cannot be smashed.
    void Smash();
    bool IsGrounded() const;
    bool HitWall() const;
    bool ReachEdge() const;

private:
    Ref<Rigidbody2D> rb_;
    int layerMask_ = 0;

    void Face(bool right);
    void TurnAround();
    void WalkAhead();
    float FacingX() const;
    // A hit on something else: the enemy's own colliders and those of its direct children never count.
    bool HitsSomethingElse(const std::vector<RaycastHit>& hits) const;
};

}  // namespace leapling
