#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/reflect/TypeBuilder.h"

#include <string>

namespace leapling {

class Rigidbody2D;
class SpriteRenderer;

// Shoots its owner horizontally the way its sprite faces (mirrored: left) for a fixed time, leaving a trail of
// short-lived after-images. Enemies start dashes from code; an owner with a named button dashes when it goes down.
// On the player the controller is switched off for the dash, so it does not overwrite the dash's velocity; its
// contact handlers still run, so a dash can still end in a death.
class Dash : public Component {
public:
    // Seconds of game time a dash lasts.
    float dashTime = 0.0f;
    // Horizontal speed during a dash, in units per second.
    float dashSpeed = 0.0f;
    // The device button (keyboard, gamepad) that starts a dash; empty for none.
    std::string inputName;
    // Seconds of game time between two after-images; 0 makes one every frame.
    float trailInterval = 0.0f;
    // Seconds after a dash starts during which it cannot end early because the body is blocked.
    float minCooldownToStop = 0.2f;
    // The animator file every after-image plays (its fade).
    std::string trailAnimatorController;
    // A dash is running; the dashing enemy reads it.
    bool dashing = false;

    static void Reflect(TypeBuilder<Dash>& type);

    void OnStart() override;
    void OnFrame() override;

    // Starts a dash. A second call during a dash adds a trail but does not make it last longer.
    void UseDash();
    Routine UseDashCoroutine();
    Routine StartMinCooldownToStop();
    // Leaves one after-image, waits `interval` and starts the next one, until the dash stops every routine.
    Routine LeaveTrail(float interval);

private:
    Ref<Rigidbody2D> rb_;
    // The first active sprite on the owner or under it: it gives the direction and the after-images' picture.
    Ref<SpriteRenderer> sr_;
    // The early end (a blocked body) is allowed.
    bool canStopTrails_ = false;

    // Gives the player back its controller, stops sideways and ends every routine of the dash.
    void EndDash();
    void SetPlayerControl(bool on);
};

}  // namespace leapling
