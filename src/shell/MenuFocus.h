#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeBuilder.h"

namespace leapling {

class SceneObject;

// On a menu: each time it opens, the input focus goes to its first widget (through the hub, so a touch screen
// without a gamepad still shows none), and keyboard and gamepad players start inside the menu.
class MenuFocus : public Component {
public:
    Ref<SceneObject> firstSelected;

    static void Reflect(TypeBuilder<MenuFocus>& type);

    void OnEnable() override { pending_ = true; }
    // In the first frame the menu is open: its widgets are all switched on by then.
    void OnFrame() override;

private:
    bool pending_ = false;
};

}  // namespace leapling
