/*
 * Exposes showing and hiding of the component's own object as two methods that can be bound by
 * name, for buttons and animation events.
 */
#include "shell/GUIMenuEventHandler.h"

#include "engine/core/SceneObject.h"

namespace leapling {

void GUIMenuEventHandler::Reflect(TypeBuilder<GUIMenuEventHandler>& type) {
    type.Method("Activate", &GUIMenuEventHandler::Activate).Method("Deactivate", &GUIMenuEventHandler::Deactivate);
}

void GUIMenuEventHandler::Activate() { GetObject().SetActive(true); }

void GUIMenuEventHandler::Deactivate() { GetObject().SetActive(false); }

}  // namespace leapling
