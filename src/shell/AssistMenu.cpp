/*
 * Connects the assist widgets to the hub, which holds the actual settings: `OnEnable` copies them
 * into the widgets, and the reflected setters pass each change back. The menu stores no setting
 * itself, and without a hub it leaves the widgets as they are.
 */
#include "shell/AssistMenu.h"

#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "shell/UserInterface.h"

#include <string>

namespace leapling {

void AssistMenu::Reflect(TypeBuilder<AssistMenu>& type) {
    type.Field("gameSpeedSlider", &AssistMenu::gameSpeedSlider)
        .Field("gameSpeedText", &AssistMenu::gameSpeedText)
        .Field("forgivingJumpsToggle", &AssistMenu::forgivingJumpsToggle)
        .Field("invincibilityToggle", &AssistMenu::invincibilityToggle)
        .Method("SetGameSpeed", &AssistMenu::SetGameSpeed)
        .Method("SetForgivingJumps", &AssistMenu::SetForgivingJumps)
        .Method("SetInvincibility", &AssistMenu::SetInvincibility);
}

void AssistMenu::OnEnable() {
    UserInterface* hub = UserInterface::instance.Get();
    if (hub == nullptr) return;
    // The widgets report these values back, which the hub finds unchanged and does not store again.
    const AssistOptions& assists = hub->Assists();
    // The slider counts in steps while the hub keeps a percentage, so the value is converted here;
    // `SetGameSpeed` hands the hub a step again.
    if (gameSpeedSlider)
        gameSpeedSlider->SetValue(static_cast<float>(AssistOptions::StepOfSpeed(assists.gameSpeedPercent)));
    if (forgivingJumpsToggle) forgivingJumpsToggle->SetIsOn(assists.forgivingJumps);
    if (invincibilityToggle) invincibilityToggle->SetIsOn(assists.invincibility);
    ShowGameSpeed();
}

void AssistMenu::SetGameSpeed(float step) {
    if (UserInterface::instance) UserInterface::instance->SetGameSpeed(step);
    // Runs after the hub has taken the step, since the label is read from the hub's percentage and
    // not from `step`.
    ShowGameSpeed();
}

void AssistMenu::SetForgivingJumps(bool on) {
    if (UserInterface::instance) UserInterface::instance->SetForgivingJumps(on);
}

void AssistMenu::SetInvincibility(bool on) {
    if (UserInterface::instance) UserInterface::instance->SetInvincibility(on);
}

void AssistMenu::ShowGameSpeed() {
    if (!gameSpeedText || !UserInterface::instance) return;
    gameSpeedText->text = std::to_string(UserInterface::instance->Assists().gameSpeedPercent) + "%";
}

}  // namespace leapling
