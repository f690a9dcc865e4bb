#pragma once

#include "engine/core/Component.h"
#include "engine/reflect/TypeBuilder.h"

namespace leapling {

// Lets an animation play the sound source on the object it animates, with that source's own settings.
class AnimationEventAudio : public Component {
public:
    static void Reflect(TypeBuilder<AnimationEventAudio>& type);

    // Animation event.
    void Play();
};

}  // namespace leapling
