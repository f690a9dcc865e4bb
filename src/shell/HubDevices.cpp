// How the interface follows the input device: the pointer and the widget in focus.

#include "shell/UserInterface.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiSystem.h"

namespace leapling {

void UserInterface::ShowCursor() { GetEngine().GetUi().SetPointerVisible(true); }

void UserInterface::HideCursor() { GetEngine().GetUi().SetPointerVisible(false); }

void UserInterface::SelectGameObject(SceneObject* object) {
    GetEngine().GetUi().Select(object != nullptr ? object->GetComponent<Selectable>() : nullptr);
}

}  // namespace leapling
