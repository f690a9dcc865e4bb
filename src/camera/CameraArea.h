#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeBuilder.h"

namespace leapling {

// A trigger volume placed by the level designers: while it is the current area the level camera parks on
// `cameraPosition`, or follows the player when `followPlayer` is set.
class CameraArea final : public Component {
public:
    Ref<SceneObject> cameraPosition;
    bool followPlayer = false;

    static void Reflect(TypeBuilder<CameraArea>& type) {
        type.Field("cameraPosition", &CameraArea::cameraPosition).Field("followPlayer", &CameraArea::followPlayer);
    }
};

}  // namespace leapling
