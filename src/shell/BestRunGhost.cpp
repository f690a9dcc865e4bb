/*
 * Each late frame, moves the ghost to the point the best run's path gives for the hub's current
 * time, and leaves it alone while either is missing.
 */
#include "shell/BestRunGhost.h"

#include "engine/core/SceneObject.h"
#include "engine/render/SpriteRenderer.h"
#include "shell/BestRun.h"
#include "shell/UserInterface.h"

namespace leapling {

void BestRunGhost::Follow(std::shared_ptr<const BestRun> run) {
    run_ = std::move(run);
    // Places the ghost at once instead of leaving it at its old spot until the next late frame.
    OnLateFrame();
}

void BestRunGhost::OnLateFrame() {
    if (!run_ || !UserInterface::instance) return;
    Transform& transform = GetObject().GetTransform();
    const Vector3 was = transform.Position();
    const Vector2 at = run_->PositionAt(UserInterface::instance->currentTime);
    // The path holds only x and y, so the ghost's own z is carried over.
    transform.SetPosition({at.x, at.y, was.z});
    // Faces the way it moves, as the hero does.
    if (at.x != was.x) {
        if (SpriteRenderer* sprite = GetObject().GetComponentInChildren<SpriteRenderer>()) sprite->flipX = at.x < was.x;
    }
}

}  // namespace leapling
