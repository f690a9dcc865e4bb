#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeBuilder.h"

namespace leapling {

class Slider;
class Text;
class Toggle;

// The assists screen of the settings: its widgets show the hub's assists each time it opens and pass every change
// on to the hub, which applies and stores it.
class AssistMenu : public Component {
public:
    // Whole steps from 0 (100 %) to 5 (50 %).
    Ref<Slider> gameSpeedSlider;
    // The chosen speed as a percentage.
    Ref<Text> gameSpeedText;
    Ref<Toggle> forgivingJumpsToggle;
    Ref<Toggle> invincibilityToggle;

    static void Reflect(TypeBuilder<AssistMenu>& type);

    void OnEnable() override;

    void SetGameSpeed(float step);
    void SetForgivingJumps(bool on);
    void SetInvincibility(bool on);

private:
    void ShowGameSpeed();
};

}  // namespace leapling
