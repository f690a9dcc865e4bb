#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeBuilder.h"

namespace leapling {

class SceneObject;

// On the HUD: the small mark shown in a level while any assist is on, so a run is known to keep no record.
class AssistMark : public Component {
public:
    Ref<SceneObject> badge;

    static void Reflect(TypeBuilder<AssistMark>& type);

    void OnFrame() override;
};

}  // namespace leapling
