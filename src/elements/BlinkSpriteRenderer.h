#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/reflect/TypeBuilder.h"

#include <string>

namespace leapling {

// Flashes the sprite of its own object on and off: each phase flips the sprite's drawing and lasts a while, and a
// blink that would end hidden runs one phase more, so it always ends visible. Blinks started close together run
// side by side and flip the same sprite.
class BlinkSpriteRenderer : public Component {
public:
    static void Reflect(TypeBuilder<BlinkSpriteRenderer>& type);

    void OnStart() override;

    // Starts BlinkCoroutine(time, steps).
    void Blink(float time, int steps);
    // The same for animation events, whose one argument reads "SECONDS STEPS", such as "0.15 7".
    void Blink(const std::string& timeAndSteps);
    // One phase: flips the sprite, waits timeOfEachBlink seconds of game time, and starts the next phase while
    // steps remain or the sprite is hidden.
    Routine BlinkCoroutine(float timeOfEachBlink, int steps);
};

}  // namespace leapling
