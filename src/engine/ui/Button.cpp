/*
 * Registers the click for content and runs its bound actions, provided the button is usable.
 */
#include "engine/ui/Button.h"

namespace leapling {

void Button::Reflect(TypeBuilder<Button>& type) {
    ReflectSelectable(type);
    type.Field("onClick", &Button::onClick).Method("Click", &Button::Click);
}

void Button::Click() {
    if (IsUsable()) RunUiActions(onClick);
}

}  // namespace leapling
