#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/reflect/TypeBuilder.h"

namespace leapling {

// A pick-up that gives the player one mid-air boost. The player's contact code gives the boost and starts
// RespawnCoroutine here; the orb then hides, bursts, and comes back after its time. The object must be named
// exactly "JumpOrb" for the player to take it. Its picture may sit on a child, so that the pop and pulse
// animations scale the picture and not the trigger.
class JumpOrb : public Component {
public:
    // Seconds of game time the orb stays gone after use.
    float respawnTime = 0.0f;
    // Shown only while the orb is available.
    Ref<SceneObject> particles;
    Ref<SceneObject> light;

    static void Reflect(TypeBuilder<JumpOrb>& type);

    // Starts RespawnCoroutine with respawnTime; for animation events and scene bindings.
    void Respawn();
    // Hides the orb for `time` seconds, then brings it back with its state machine started afresh. Start it on
    // the orb itself; deactivating the orb meanwhile leaves it hidden.
    Routine RespawnCoroutine(float time);

private:
    void SetAvailable(bool available);
};

}  // namespace leapling
