#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeBuilder.h"

namespace leapling {

// One pad of a linked pair or chain. The pad only holds its link and its holding point; a body carrying
// ReactToTeleportPad recognises the pad by this component when it enters the pad's trigger volume, floats into
// the holding point and comes out at the destination's.
class TeleportPad : public Component {
public:
    // The pad at which a traveller entering this one comes out.
    Ref<TeleportPad> destination;
    // Where a traveller floats to when it enters this pad, and where it appears when it arrives here.
    Ref<SceneObject> playerPosition;

    static void Reflect(TypeBuilder<TeleportPad>& type);

    void OnStart() override;

    // Both holding points are there: this pad's and its destination's (either pad may be destroyed in play).
    bool IsLinked() const;
};

}  // namespace leapling
