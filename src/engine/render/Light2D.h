#pragma once

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/reflect/TypeBuilder.h"

namespace leapling {

// A light of the 2D light map. A point light adds colour × intensity at its object, fading smoothly to nothing
// at `radius` world units; a global light adds colour × intensity everywhere. Once a scene has any enabled
// light, everything drawn is multiplied by the sum of its lights (so a scene without a global light is dark away
// from its point lights); a scene without lights is drawn unlit.
class Light2D : public Component {
public:
    bool global = false;
    Color color;
    float intensity = 1.0f;
    float radius = 3.0f;

    static void Reflect(TypeBuilder<Light2D>& type);
};

}  // namespace leapling
