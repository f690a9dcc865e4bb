/*
 * Blinking is a chain of short routines: each flips the sprite, waits, and starts its successor
 * with one step fewer. Both Blink overloads feed this chain, the text one after parsing its
 * argument.
 */
#include "elements/BlinkSpriteRenderer.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/SpriteRenderer.h"

#include <sstream>

namespace leapling {

void BlinkSpriteRenderer::Reflect(TypeBuilder<BlinkSpriteRenderer>& type) {
    // The cast picks the text overload, since the name alone is ambiguous.
    type.Method("Blink", static_cast<void (BlinkSpriteRenderer::*)(const std::string&)>(&BlinkSpriteRenderer::Blink));
}

void BlinkSpriteRenderer::OnStart() { RequireComponent<SpriteRenderer>("SpriteRenderer"); }

void BlinkSpriteRenderer::Blink(float time, int steps) { StartRoutine(BlinkCoroutine(time, steps)); }

void BlinkSpriteRenderer::Blink(const std::string& timeAndSteps) {
    std::istringstream words(timeAndSteps);
    float time = 0.0f;
    int steps = 0;
    std::string extra;
    // Anything left over rejects the text: "0.15 7.5" reads 7 as the steps and then finds ".5".
    if (!(words >> time >> steps) || words >> extra) {
        GetEngine().Log("BlinkSpriteRenderer on " + GetObject().Name() + ": Blink needs \"SECONDS STEPS\", got \"" +
                        timeAndSteps + "\"");
        return;
    }
    Blink(time, steps);
}

Routine BlinkSpriteRenderer::BlinkCoroutine(float timeOfEachBlink, int steps) {
    SpriteRenderer* sprite = GetComponent<SpriteRenderer>();
    if (sprite == nullptr) co_return;
    sprite->SetEnabled(!sprite->IsEnabled());
    co_await WaitSeconds{timeOfEachBlink};
    --steps;
    // Looked up again: the sprite may have gone while this phase waited.
    sprite = GetComponent<SpriteRenderer>();
    // From a visible sprite, 2 steps hide and show it; 1 step leaves it hidden at 0, so an extra
    // phase shows it.
    if (sprite != nullptr && (steps > 0 || !sprite->IsEnabled())) StartRoutine(BlinkCoroutine(timeOfEachBlink, steps));
}

}  // namespace leapling
