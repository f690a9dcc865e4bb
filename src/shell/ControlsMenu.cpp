/*
 * Shows the first key and gamepad button of each action and lets the player replace one by
 * pressing another. StartWaiting puts up a prompt and asks the input to capture a press; OnFrame
 * polls for it, binds it if it came from the awaited device, and redraws. The screen holds no
 * bindings between calls: StoredBindings rebuilds them from the preferences, so Use has to write a
 * change back before Refresh reads the labels from there. waitingFor_ is null whenever no wait is
 * under way.
 */
#include "shell/ControlsMenu.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/save/PreferenceStore.h"
#include "engine/ui/Text.h"
#include "shell/SavedState.h"
#include "shell/Translation.h"

namespace leapling {

namespace {

const char* ColumnOf(BindingDevice device) {
    return device == BindingDevice::Keyboard ? "Keyboard/Label" : "Gamepad/Label";
}

}  // namespace

void ControlsMenu::Reflect(TypeBuilder<ControlsMenu>& type) {
    type.Field("rows", &ControlsMenu::rows)
        .Field("pressKeyText", &ControlsMenu::pressKeyText)
        .Field("pressKeyTextPortuguese", &ControlsMenu::pressKeyTextPortuguese)
        .Field("pressButtonText", &ControlsMenu::pressButtonText)
        .Field("pressButtonTextPortuguese", &ControlsMenu::pressButtonTextPortuguese)
        .Method("RebindKeyboard", &ControlsMenu::RebindKeyboard)
        .Method("RebindGamepad", &ControlsMenu::RebindGamepad)
        .Method("ResetControls", &ControlsMenu::ResetControls);
}

void ControlsMenu::OnEnable() { Refresh(); }

// Ends a pending capture with the screen. A prompt left in a label is overwritten by the Refresh
// in OnEnable.
void ControlsMenu::OnDisable() { StopWaiting(); }

void ControlsMenu::OnFrame() {
    if (waitingFor_ == nullptr) return;
    const std::optional<Input::CapturedPress> press = GetEngine().GetInput().TakeCapturedPress();
    if (!press) return;
    // Taken before StopWaiting sets waitingFor_ to null. The action belongs to the list behind
    // Actions(), so the reference outlasts the wait.
    const ControlAction& action = *waitingFor_;
    const BindingDevice device = waitingDevice_;
    StopWaiting();
    // A gamepad press while a key is awaited compares true with false: nothing is bound, and the
    // Refresh below just replaces the prompt with the old name.
    if (press->pad == (device == BindingDevice::Gamepad)) {
        ControlBindings bindings = StoredBindings();
        bindings.Rebind(action, device, press->code);
        Use(bindings);
    }
    Refresh();
}

void ControlsMenu::RebindKeyboard(const std::string& action) { StartWaiting(action, BindingDevice::Keyboard); }

void ControlsMenu::RebindGamepad(const std::string& action) { StartWaiting(action, BindingDevice::Gamepad); }

void ControlsMenu::ResetControls() {
    StopWaiting();
    ControlBindings bindings = StoredBindings();
    bindings.Reset();
    Use(bindings);
    Refresh();
}

ControlBindings ControlsMenu::StoredBindings() {
    Engine& engine = GetEngine();
    ControlBindings bindings(engine.GetProject().input);
    // Damaged text was reported at start-up and left the defaults in use; the screen starts from them too.
    if (bindings.Load(engine.GetPrefs().GetString(SavedState::kControlBindings))) bindings.Reset();
    return bindings;
}

void ControlsMenu::Use(const ControlBindings& bindings) {
    Engine& engine = GetEngine();
    engine.GetPrefs().SetString(SavedState::kControlBindings, bindings.Save());
    // Saving alone would not reach the running input, so it gets the new lists as well.
    engine.GetInput().ReplaceBindings(bindings.Settings());
}

void ControlsMenu::StartWaiting(const std::string& id, BindingDevice device) {
    const ControlAction* action = ControlBindings::FindAction(id);
    // Checked before anything changes, so an unknown id leaves a wait already under way as it was.
    if (action == nullptr) {
        GetEngine().Log("The controls screen has no action named '" + id + "'");
        return;
    }
    // A second row pressed while waiting (by the pointer) takes over the wait.
    Refresh();
    waitingFor_ = action;
    waitingDevice_ = device;
    GetEngine().GetInput().CaptureNextPress();
    const bool pt = Portuguese();
    const std::string& prompt = device == BindingDevice::Keyboard ? (pt ? pressKeyTextPortuguese : pressKeyText)
                                                                  : (pt ? pressButtonTextPortuguese : pressButtonText);
    SetLabel(id, device, prompt);
}

void ControlsMenu::StopWaiting() {
    if (waitingFor_ == nullptr) return;
    waitingFor_ = nullptr;
    GetEngine().GetInput().CancelCapture();
}

void ControlsMenu::Refresh() {
    const ControlBindings bindings = StoredBindings();
    const std::string language = Portuguese() ? "pt" : "en";
    for (const ControlAction& action : ControlBindings::Actions()) {
        for (const BindingDevice device : {BindingDevice::Keyboard, BindingDevice::Gamepad}) {
            SetLabel(action.id, device, bindings.Shown(action, device, language));
        }
    }
}

void ControlsMenu::SetLabel(const std::string& action, BindingDevice device, const std::string& text) {
    for (const Ref<SceneObject>& row : rows) {
        // Empty slots are skipped. The loop goes on after a match, so rows that share a name all
        // get the text.
        if (!row || row->Name() != action) continue;
        if (Transform* label = row->GetTransform().Find(ColumnOf(device))) {
            if (Text* shown = label->Owner().GetComponent<Text>()) shown->text = text;
        }
    }
}

bool ControlsMenu::Portuguese() { return Translation::IsPortuguese(GetEngine().GetDevice().language); }

}  // namespace leapling
