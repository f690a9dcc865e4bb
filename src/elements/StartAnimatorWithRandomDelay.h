#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/reflect/TypeBuilder.h"

namespace leapling {

// Holds its object's animation back for a random time when the object first becomes active, so that many copies
// of one animated object do not move in step. The time comes from the engine's one seeded generator, so a run
// with the same seed repeats exactly.
class StartAnimatorWithRandomDelay : public Component {
public:
    // Seconds of game time, both ends included.
    float minDelay = 0.0f;
    float maxDelay = 2.0f;

    static void Reflect(TypeBuilder<StartAnimatorWithRandomDelay>& type);

    void OnStart() override;

private:
    // The hold-back drawn for this object, for reports.
    float delay_ = 0.0f;

    Routine HoldBack();
};

}  // namespace leapling
