#include "shell/GUIMenuEventHandler.h"

#include "engine/core/SceneObject.h"

namespace leapling {

void GUIMenuEventHandler::Reflect(TypeBuilder<GUIMenuEventHandler>& type) {
    type.Method("Deactivate", &GUIMenuEventHandler::Deactivate);
}

void GUIMenuEventHandler::Deactivate() { GetObject().SetActive(false); }

}  // namespace leapling
