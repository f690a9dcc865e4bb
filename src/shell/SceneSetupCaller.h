#pragma once

#include "engine/core/Component.h"
#include "engine/reflect/TypeBuilder.h"

namespace leapling {

// Placed in a scene that has no other set-up caller (player, map character, skin selection): asks the hub to
// set the scene up before its first frame.
class SceneSetupCaller : public Component {
public:
    static void Reflect(TypeBuilder<SceneSetupCaller>&) {}

    void OnStart() override;
};

}  // namespace leapling
