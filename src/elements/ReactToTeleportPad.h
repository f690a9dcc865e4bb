#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector3.h"
#include "engine/reflect/TypeBuilder.h"

namespace leapling {

class Rigidbody2D;
class TeleportPad;

// Lets teleport pads carry this body. Entering a pad's volume stops the fall and floats the body into the pad's
// holding point; once there, the body appears at the destination pad's holding point and cannot teleport again
// for a while. It arrives inside the destination's volume, so after the cooldown it has to leave that pad and
// come back (or enter another one) to go on.
class ReactToTeleportPad : public Component {
public:
    // Smooth time of the float into the holding point, in seconds.
    float floatTime = 0.0f;
    // Seconds of game time after a teleport during which no pad takes the body.
    float cooldown = 0.0f;
    // The body's gravity scale while it floats into a pad.
    float gravityScale = 0.0f;

    static void Reflect(TypeBuilder<ReactToTeleportPad>& type);

    void OnStart() override;
    void OnPhysicsStep() override;
    void OnOverlapBegin(Collider2D& other) override;
    void OnOverlapEnd(Collider2D& other) override;

private:
    // The pad being entered; empty when not teleporting.
    Ref<TeleportPad> currentPad_;
    bool teleporting_ = false;
    bool canTeleport_ = true;
    bool coollingDown_ = false;
    // The body's own gravity scale, restored after every float.
    float defaultGravityScale_ = 0.0f;
    // The float's velocity state; it carries over from one float to the next.
    Vector3 currentVelocity_;
    Ref<Rigidbody2D> rb_;

    void Teleport();
    // Leaving any pad (or losing the one being entered) ends the float and gives the body its own gravity back.
    void LeavePad();
    Routine Cooldown();
};

}  // namespace leapling
