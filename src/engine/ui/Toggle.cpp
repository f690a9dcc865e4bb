/*
 * Flips the state on submit and keeps the check mark in step with it.
 */
#include "engine/ui/Toggle.h"

namespace leapling {

void Toggle::Reflect(TypeBuilder<Toggle>& type) {
    ReflectSelectable(type);
    type.Field("isOn", &Toggle::isOn)
        .Field("checkMark", &Toggle::checkMark)
        .Field("onValueChanged", &Toggle::onValueChanged)
        .Method("SetIsOn", &Toggle::SetIsOn);
}

void Toggle::OnCreate() {
    if (checkMark) checkMark->SetActive(isOn);
}

void Toggle::SetIsOn(bool on) {
    if (on == isOn) return;
    // Stored before the actions run, so an action that sets the same state again returns at once
    // instead of looping.
    isOn = on;
    if (checkMark) checkMark->SetActive(isOn);
    RunUiActions(onValueChanged, isOn);
}

void Toggle::OnSubmit() {
    if (IsUsable()) SetIsOn(!isOn);
}

}  // namespace leapling
