// How the interface follows the input device: the widget in focus, the pointer, the floating touch stick and the
// top right group of controls.

#include "shell/UserInterface.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiSystem.h"
#include "map/SceneNames.h"
#include "shell/InterfaceWidgets.h"
#include "shell/ScreenPlacement.h"

namespace leapling {

using namespace InterfaceWidgets;

bool UserInterface::GamepadConnected() { return !GetEngine().GetInput().GamepadNames().empty(); }

void UserInterface::ShowCursor() { GetEngine().GetUi().SetPointerVisible(true); }

void UserInterface::HideCursor() {
    // The world map is played with the pointer too.
    if (currentSceneName != SceneNames::Map) GetEngine().GetUi().SetPointerVisible(false);
}

void UserInterface::SelectGameObject(SceneObject* object) {
    // A touch screen without a gamepad never shows a focused widget.
    if (GetEngine().GetDevice().kind == DeviceKind::Handheld && !GamepadConnected()) return;
    GetEngine().GetUi().Select(object != nullptr ? object->GetComponent<Selectable>() : nullptr);
}

void UserInterface::EnableJoystick() {
    if (!touchJoystick) return;
    SetShown(touchJoystick, true);
    ScreenPlacement::MoveTo(*touchJoystick, ScreenPlacement::LatestPointer(GetEngine()));
}

void UserInterface::DisableJoystick() { SetShown(touchJoystick, false); }

void UserInterface::RefreshTopRightUI() {
    // Switching the group off and on makes its layout place the children that are visible now.
    SetShown(topRightUI, false);
    SetShown(topRightUI, true);
}

}  // namespace leapling
