#pragma once

#include "engine/core/Component.h"
#include "engine/reflect/TypeBuilder.h"

namespace leapling {

// On a menu whose closing animation ends with the `Deactivate` event: the menu hides itself when it is done.
// Buttons that leave a menu may bind it too.
class GUIMenuEventHandler : public Component {
public:
    static void Reflect(TypeBuilder<GUIMenuEventHandler>& type);

    // Shows this component's own object: buttons that open the menu bind it.
    void Activate();
    // Hides this component's own object.
    void Deactivate();
};

}  // namespace leapling
