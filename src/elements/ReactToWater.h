#pragma once

#include "engine/core/Component.h"
#include "engine/reflect/TypeBuilder.h"

namespace leapling {

// Switches its body's linear drag while it is in water (trigger volumes tagged "Water"). The player's controller
// also reads the two drags for its own physics steps.
class ReactToWater : public Component {
public:
    float defaultDrag = 0.0f;
    float underwaterDrag = 0.0f;
    // Set in every physics step that reports an overlap with water; cleared when any water overlap ends, so
    // leaving one of two overlapping volumes reads as dry until the next step reports the other. A body switched
    // off leaves the water without hearing it, so it dries then; back on inside water, the overlap begins anew.
    bool underwater = false;

    static void Reflect(TypeBuilder<ReactToWater>& type);

    void OnStart() override;
    void OnDisable() override;
    void OnOverlapBegin(Collider2D& other) override;
    void OnOverlapStay(Collider2D& other) override;
    void OnOverlapEnd(Collider2D& other) override;
    void OnLateFrame() override;
};

}  // namespace leapling
