#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeBuilder.h"

namespace leapling {

class SceneObject;

// A screen opened from a menu's panel (the settings' assists and controls): while it is open the panel under it
// is hidden, so only the top-most panel takes clicks, focus moves and keys; closing it brings the panel back with
// the focus on the button that opened it.
class SubMenu : public Component {
public:
    Ref<SceneObject> coveredPanel;
    Ref<SceneObject> opener;

    static void Reflect(TypeBuilder<SubMenu>& type);

    void Open();
    void Close();
};

}  // namespace leapling
