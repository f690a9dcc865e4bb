#pragma once

#include "engine/core/Component.h"
#include "engine/reflect/TypeBuilder.h"

namespace leapling {

// On the hero's animated skin: the running animation calls it at each frame where a foot touches the ground.
class PlayerAnimationEventHandler : public Component {
public:
    static void Reflect(TypeBuilder<PlayerAnimationEventHandler>& type);

    // Animation event: a footstep at a fresh pitch, and a short vibration (none while vibration is off).
    void PlayStepSound();
};

}  // namespace leapling
