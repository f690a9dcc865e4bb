/*
 * Swaps a menu's panel for the screen opened from it, and back again on closing.
 */
#include "shell/SubMenu.h"

#include "engine/core/SceneObject.h"
#include "shell/UserInterface.h"

namespace leapling {

void SubMenu::Reflect(TypeBuilder<SubMenu>& type) {
    type.Field("coveredPanel", &SubMenu::coveredPanel)
        .Field("opener", &SubMenu::opener)
        .Method("Open", &SubMenu::Open)
        .Method("Close", &SubMenu::Close);
}

void SubMenu::Open() {
    if (coveredPanel) coveredPanel->SetActive(false);
    GetObject().SetActive(true);
}

void SubMenu::Close() {
    GetObject().SetActive(false);
    if (coveredPanel) coveredPanel->SetActive(true);
    // Comes after the panel is active again, since the opener is a button on that panel.
    if (UserInterface::instance && opener) UserInterface::instance->SelectGameObject(opener.Get());
}

}  // namespace leapling
