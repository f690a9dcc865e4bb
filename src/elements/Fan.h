#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeBuilder.h"

#include <vector>

namespace leapling {

// Blows the bodies in its air column along its own up axis, hardest at the fan and weaker with distance. The
// column is the trigger volume of the first collider on the fan's object; bodies register themselves through
// their ReactToFan.
class Fan : public Component {
public:
    // Push per unit of remaining reach, applied as a force in every physics step.
    float force = 0.0f;
    // One entry per overlap of a body with the column that began and has not ended, so a body with two
    // colliders in the column stands here twice and is pushed twice.
    std::vector<Ref<SceneObject>> victims;

    static void Reflect(TypeBuilder<Fan>& type);

    void OnPhysicsStep() override;
};

}  // namespace leapling
