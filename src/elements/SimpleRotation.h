#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"
#include "engine/reflect/TypeBuilder.h"

namespace leapling {

// Spins its object at a constant angular speed, in game time.
class SimpleRotation : public Component {
public:
    // Degrees per second about the x, y and z axes.
    Vector3 rotation;
    // About the world's axes; off: about the object's own (tilted) axes.
    bool global = true;

    static void Reflect(TypeBuilder<SimpleRotation>& type);

    void OnFrame() override;
};

}  // namespace leapling
