/*
 * Turns the enabling of a menu into one focus request on its next frame, dropped when there is no
 * hub or no widget to select.
 */
#include "shell/MenuFocus.h"

#include "shell/UserInterface.h"

namespace leapling {

void MenuFocus::Reflect(TypeBuilder<MenuFocus>& type) { type.Field("firstSelected", &MenuFocus::firstSelected); }

void MenuFocus::OnFrame() {
    if (!pending_) return;
    pending_ = false;
    if (UserInterface::instance && firstSelected) UserInterface::instance->SelectGameObject(firstSelected.Get());
}

}  // namespace leapling
