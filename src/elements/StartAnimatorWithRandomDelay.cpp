/*
 * Switches the object's Animator off at the start, waits for a randomly drawn time and switches it
 * on again.
 */
#include "elements/StartAnimatorWithRandomDelay.h"

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"

namespace leapling {

void StartAnimatorWithRandomDelay::Reflect(TypeBuilder<StartAnimatorWithRandomDelay>& type) {
    type.Field("minDelay", &StartAnimatorWithRandomDelay::minDelay)
        .Field("maxDelay", &StartAnimatorWithRandomDelay::maxDelay)
        .State("delay", &StartAnimatorWithRandomDelay::delay_);
}

void StartAnimatorWithRandomDelay::OnStart() { StartRoutine(HoldBack()); }

Routine StartAnimatorWithRandomDelay::HoldBack() {
    Animator& animator = RequireComponent<Animator>("Animator");
    // Switched off before the wait, so the animation does not run while this routine is suspended.
    animator.SetEnabled(false);
    delay_ = GetEngine().GetRandom().Range(minDelay, maxDelay);
    // With the default bounds 0 and 2, a draw of 1.5 holds the animation back for 1.5 s.
    co_await WaitSeconds{delay_};
    // Looked up again: the animator may have gone meanwhile.
    if (Animator* held = GetComponent<Animator>()) held->SetEnabled(true);
}

}  // namespace leapling
