#pragma once

#include "engine/core/Component.h"
#include "engine/reflect/TypeBuilder.h"

namespace leapling {

// Once selected, the slider on the same object follows the horizontal axis (the devices' or the on-screen
// controls'): one whole step per frame while the axis is held past half way.
class DynamicSlider : public Component {
public:
    bool active = false;

    static void Reflect(TypeBuilder<DynamicSlider>& type);

    void OnFrame() override;
    void OnSelected() { active = true; }
};

}  // namespace leapling
