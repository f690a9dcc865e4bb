#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/reflect/TypeBuilder.h"

#include <string>
#include <vector>

namespace leapling {

class Animator;
class Rigidbody2D;
class Slider;

// The boss of the boss stage. Once the player walks into its arena it closes the arena with a wall, shows its
// lives bar and leaps at the player again and again, the farther the player the longer the leap; every landing
// shakes the camera. Only a stomp hurts it: a life, a blink and 1.5 s of protection each; the last one bursts it
// and finishes the level. Its progress is held in two texts that its animation and designers read: the action
// ("Jump" while it fights, empty once dead) and the state of a leap ("Idle", "Jumping" in the air, "Jump" landed).
// The code arms the animation's "Jump" trigger and the jump animation calls ApplyJump at its take-off frame.
class Boss1 : public Component {
public:
    std::string currentAction = "Jump";
    std::string currentState = "Idle";
    // The player to face and leap at.
    Ref<SceneObject> player;
    // Vertical force of a leap, and the base of its sideways force.
    float jumpForce = 0.0f;
    // Seconds of game time between arming a leap and firing the animation's trigger.
    float jumpDelay = 0.0f;
    std::vector<std::string> groundLayerMask;
    // Lives at full health (the bar's full value) and lives left.
    int maxLives = 0;
    int lives = 0;
    Ref<Slider> livesSlider;
    // A stomp costs a life; false during the protection after a hit.
    bool canBeSmashed = true;
    // The wall that closes the arena, shown when the fight begins.
    Ref<SceneObject> wall;
    // A light that turns with the boss and goes out when it dies.
    Ref<SceneObject> lights;

    static void Reflect(TypeBuilder<Boss1>& type);

    void OnStart() override;
    void OnFrame() override;

    // Wakes the boss: the wall at once, the fight `delay` seconds of game time later.
    void Enable(float delay);
    // A stomp: one life, a blink and a short protection, or the death with the last life.
    void RemoveLife();
    // The take-off, called by the jump animation.
    void ApplyJump();
    void Die();
    bool IsGrounded() const;

    Routine Jump();
    Routine EnableWithDelay(float delay);
    Routine SmashCooldown();

private:
    Ref<Rigidbody2D> rb_;
    Ref<Animator> animator_;
    bool wasGrounded_ = true;
    // The aiming object under the boss, made before the first frame.
    Ref<SceneObject> pointer_;
    // A leap is armed and has not taken off yet: one at a time, so the rhythm is the delay, not the frame rate.
    bool jumpArmed_ = false;

    void Face();
    void EaseLivesBar();
};

}  // namespace leapling
