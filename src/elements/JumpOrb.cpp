/*
 * Using the orb runs one routine that hides it, spawns a burst, waits, and restores it. Sprite,
 * collider and the two optional objects are switched together, so the orb cannot be touched while
 * it is unseen.
 */
#include "elements/JumpOrb.h"

#include "audio/ParticleManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"

namespace leapling {

void JumpOrb::Reflect(TypeBuilder<JumpOrb>& type) {
    type.Field("respawnTime", &JumpOrb::respawnTime)
        .Field("particles", &JumpOrb::particles)
        .Field("light", &JumpOrb::light)
        .Method("Respawn", &JumpOrb::Respawn);
}

void JumpOrb::Respawn() { StartRoutine(RespawnCoroutine(respawnTime)); }

Routine JumpOrb::RespawnCoroutine(float time) {
    SetAvailable(false);
    ParticleManager::SpawnAt("JumpOrb", GetTransform());
    co_await WaitSeconds{time};
    // Comes before the restart below, so the orb is already whole when its object switches back
    // on.
    SetAvailable(true);
    // Switching the object off and on again starts its state machine over, so the orb pops back in.
    GetObject().SetActive(false);
    GetObject().SetActive(true);
}

void JumpOrb::SetAvailable(bool available) {
    // The sprite may be on a child, while the collider is looked up on the orb itself.
    if (SpriteRenderer* sprite = GetObject().GetComponentInChildren<SpriteRenderer>()) sprite->SetEnabled(available);
    if (Collider2D* collider = GetComponent<Collider2D>()) collider->SetEnabled(available);
    if (particles) particles->SetActive(available);
    if (light) light->SetActive(available);
}

}  // namespace leapling
