/*
 * Places background layers from the camera's position, pairing layers and factors by index. The
 * check at start only reports a short factor list; the physics step itself stops at the shorter of
 * the two lists.
 */
#include "camera/BackgroundParallax.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

#include <algorithm>

namespace leapling {

void BackgroundParallax::Reflect(TypeBuilder<BackgroundParallax>& type) {
    type.Field("Camera", &BackgroundParallax::Camera)
        .Field("Layers", &BackgroundParallax::Layers)
        .Field("MultiplicationFactor", &BackgroundParallax::MultiplicationFactor)
        .Field("offset", &BackgroundParallax::offset);
}

void BackgroundParallax::OnStart() {
    // A layer without a factor would read past the list: it is left where it is, and the scene is told so.
    if (MultiplicationFactor.size() < Layers.size()) {
        GetEngine().Log("BackgroundParallax on '" + GetObject().Name() + "': " + std::to_string(Layers.size()) +
                        " layers but " + std::to_string(MultiplicationFactor.size()) +
                        " factors; the layers without one stay where they are");
    }
}

void BackgroundParallax::OnPhysicsStep() {
    if (!Camera) return;
    const Vector3 camera = Camera->GetTransform().Position();
    const size_t count = std::min(Layers.size(), MultiplicationFactor.size());
    for (size_t i = 0; i < count; ++i) {
        // An empty slot is skipped without shifting the indices, so later layers keep their own
        // factors.
        if (!Layers[i]) continue;
        const float factor = MultiplicationFactor[i];
        // Set outright rather than added up, so no error builds over time; z comes from offset
        // alone. Camera (10, 4), factor 0.5 and offset (1, 0, 0) give (6, 2, 0).
        Layers[i]->GetTransform().SetLocalPosition(Vector3{camera.x * factor, camera.y * factor, 0.0f} + offset);
    }
}

}  // namespace leapling
