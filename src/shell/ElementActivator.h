#pragma once

#include "engine/core/Component.h"
#include "engine/reflect/TypeBuilder.h"

namespace leapling {

// Shows its object only on some kinds of device, or only with (or without) a gamepad. Decided once, before the
// first frame: a gamepad connected later changes nothing.
class ElementActivator : public Component {
public:
    bool appearWhenUsingJoystick = false;
    bool hideWhenUsingJoystick = false;
    bool appearOnMobile = false;
    bool appearOnPC = false;
    bool appearOnConsole = false;

    static void Reflect(TypeBuilder<ElementActivator>& type);

    void OnStart() override { Refresh(); }
    void Refresh();
};

}  // namespace leapling
