/*
 * Shows or hides its own object by what the player is using, with a connected gamepad considered
 * before the kind of device. The choice is made from the flags at the moment `Refresh` runs, and
 * nothing is remembered between calls.
 */
#include "shell/ElementActivator.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "shell/UserInterface.h"

namespace leapling {

void ElementActivator::Reflect(TypeBuilder<ElementActivator>& type) {
    type.Field("appearWhenUsingJoystick", &ElementActivator::appearWhenUsingJoystick)
        .Field("hideWhenUsingJoystick", &ElementActivator::hideWhenUsingJoystick)
        .Field("appearOnMobile", &ElementActivator::appearOnMobile)
        .Field("appearOnPC", &ElementActivator::appearOnPC)
        .Field("appearOnConsole", &ElementActivator::appearOnConsole)
        .Method("Refresh", &ElementActivator::Refresh);
}

void ElementActivator::Refresh() {
    Engine& engine = GetEngine();
    const bool gamepad = !engine.GetInput().GamepadNames().empty();
    // This is tested first, so with a gamepad connected and both joystick flags set, the object is
    // shown.
    if (gamepad && appearWhenUsingJoystick) {
        GetObject().SetActive(true);
        return;
    }
    if (gamepad && hideWhenUsingJoystick) {
        GetObject().SetActive(false);
        return;
    }
    // Reached without a gamepad, or with one when neither joystick flag is set. Each flag is false
    // by default, so an object with no flag set is hidden on every kind of device.
    switch (engine.GetDevice().kind) {
        case DeviceKind::Desktop:
            GetObject().SetActive(appearOnPC);
            break;
        case DeviceKind::Console:
            GetObject().SetActive(appearOnConsole);
            break;
        case DeviceKind::Handheld:
            GetObject().SetActive(appearOnMobile);
            break;
    }
    if (UserInterface::instance) UserInterface::instance->RefreshTopRightUI();
}

}  // namespace leapling
