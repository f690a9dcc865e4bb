/*
 * A block passes from whole to cracking to gone and back. Crack starts the animation, whose event
 * calls StartRespawn, and the routine then removes the collider, waits and restores it.
 */
#include "elements/CrackingBlock.h"

#include "engine/animation/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider2D.h"

namespace leapling {

void CrackingBlock::Reflect(TypeBuilder<CrackingBlock>& type) {
    type.Field("respawnTime", &CrackingBlock::respawnTime)
        .Field("cracking", &CrackingBlock::cracking)
        .Method("Crack", &CrackingBlock::Crack)
        .Method("StartRespawn", &CrackingBlock::StartRespawn);
}

void CrackingBlock::Crack() {
    if (cracking) return;
    // Still solid while it crumbles: the animation decides when it goes.
    if (Animator* animator = GetComponent<Animator>()) animator->SetTrigger("Crack");
    // Held until Respawn finishes, so further touches cannot trigger the animation again.
    cracking = true;
}

void CrackingBlock::StartRespawn() { StartRoutine(Respawn()); }

Routine CrackingBlock::Respawn() {
    SetSolid(false);
    co_await WaitSeconds{respawnTime};
    if (Animator* animator = GetComponent<Animator>()) animator->SetTrigger("Build");
    SetSolid(true);
    cracking = false;
}

// Switches just the collider; the block's look is left to its animations.
void CrackingBlock::SetSolid(bool solid) {
    if (Collider2D* collider = GetComponent<Collider2D>()) collider->SetEnabled(solid);
}

}  // namespace leapling
