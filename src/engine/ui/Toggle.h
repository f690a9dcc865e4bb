#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UiAction.h"

#include <vector>

namespace leapling {

// An on/off switch. Its check mark object is shown exactly while it is on; a change, by the player or by code,
// runs the actions with the new state.
class Toggle : public Selectable {
public:
    bool isOn = true;
    Ref<SceneObject> checkMark;
    std::vector<UiAction> onValueChanged;

    static void Reflect(TypeBuilder<Toggle>& type);
    void SetIsOn(bool on);
    void OnCreate() override;
    void OnSubmit() override;
};

}  // namespace leapling
