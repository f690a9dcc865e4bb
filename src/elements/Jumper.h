#pragma once

#include "engine/core/Component.h"
#include "engine/reflect/TypeBuilder.h"

#include <string>

namespace leapling {

// A spring pad. Its object carries the tag "Jumper", a trigger volume and a state machine with the trigger
// "Jump"; the throw itself is done by the ReactToJumper of the body that enters the volume.
class Jumper : public Component {
public:
    // Strength of the throw along the pad's own up axis, applied for one physics step.
    float force = 0.0f;
    std::string soundName;

    static void Reflect(TypeBuilder<Jumper>& type);

    void PlaySound();
};

}  // namespace leapling
