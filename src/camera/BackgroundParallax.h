#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/reflect/TypeBuilder.h"

#include <vector>

namespace leapling {

class SceneObject;

// Drifts background layers with the camera for depth: every physics step each layer's local position becomes
// the camera's world position times the layer's factor, plus `offset`. A factor of 0 pins a layer, 1 carries it
// along with the camera (infinitely far away); the layers stand still while no physics steps run.
class BackgroundParallax : public Component {
public:
    Ref<SceneObject> Camera;
    std::vector<Ref<SceneObject>> Layers;
    // One per layer, by the same index.
    std::vector<float> MultiplicationFactor;
    Vector3 offset;

    static void Reflect(TypeBuilder<BackgroundParallax>& type);

    void OnStart() override;
    void OnPhysicsStep() override;
};

}  // namespace leapling
