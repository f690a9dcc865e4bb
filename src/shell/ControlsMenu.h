#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeBuilder.h"
#include "shell/ControlBindings.h"

#include <string>
#include <vector>

namespace leapling {

class SceneObject;

// The controls screen of the settings: one row per action (named by the action's id, "Jump"), with a keyboard
// and a gamepad button ("Keyboard", "Gamepad", each with a "Label") that show the first binding. Pressing one
// waits for the next key or gamepad button, which nothing else sees, and binds it (a press of the other device
// gives up); the bindings go into the saved state and the input at once.
class ControlsMenu : public Component {
public:
    std::vector<Ref<SceneObject>> rows;
    std::string pressKeyText = "PRESS A KEY";
    std::string pressKeyTextPortuguese = "APERTE UMA TECLA";
    std::string pressButtonText = "PRESS A BUTTON";
    std::string pressButtonTextPortuguese = "APERTE UM BOTÃO";

    static void Reflect(TypeBuilder<ControlsMenu>& type);

    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;

    void RebindKeyboard(const std::string& action);
    void RebindGamepad(const std::string& action);
    // The project's bindings again.
    void ResetControls();

private:
    // The project's bindings with the player's from the saved state over them.
    ControlBindings StoredBindings();
    void Use(const ControlBindings& bindings);
    void StartWaiting(const std::string& action, BindingDevice device);
    void StopWaiting();
    // Every row's two labels, from the bindings in the saved state.
    void Refresh();
    void SetLabel(const std::string& action, BindingDevice device, const std::string& text);
    bool Portuguese();

    const ControlAction* waitingFor_ = nullptr;
    BindingDevice waitingDevice_ = BindingDevice::Keyboard;
};

}  // namespace leapling
