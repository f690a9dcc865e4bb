// Pause and speedrun mode. Pausing freezes game time and opens the pause menu; the menu closes through its own
// animation, whose end hides it. A speedrun plays the catalogue from the first level to the boss stage on one
// clock that the scene set-ups carry from level to level.

#include "shell/UserInterface.h"

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/ui/UiPanel.h"
#include "engine/ui/UiSystem.h"
#include "shell/InterfaceWidgets.h"

namespace leapling {

using namespace InterfaceWidgets;

namespace {

// The pause menu's animator trigger; its closing animation ends with the menu's Deactivate event.
constexpr const char* kCloseTrigger = "Close";
// The input buttons: "Pause" opens and closes the menu; "Cancel", a menu's back (Backspace and the gamepad's east
// besides Escape, unless rebound), only closes it.
constexpr const char* kPauseButton = "Pause";
constexpr const char* kCancelButton = "Cancel";

}  // namespace

bool UserInterface::PauseKeysReachPauseMenu() const {
    // A panel over the pause menu (the settings) takes the keys itself.
    const UiPanel* top = GetEngine().GetUi().InputPanel();
    return top == nullptr || (pauseMenu && &top->GetObject() == pauseMenu.Get());
}

void UserInterface::ReadPauseKeys() {
    Engine& engine = GetEngine();
    Input& input = engine.GetInput();
    const float scale = engine.GetTime().TimeScale();
    const bool toggleKey = input.ButtonDown(kPauseButton);
    if (scale == 1.0f) {
        // While the game runs, a panel open over it (a dialogue box) does not stop the pause menu opening on top.
        if (toggleKey && InGameplayLevel()) SwitchPause();
    } else if (scale == 0.0f) {
        const bool menuShown = pauseMenu && pauseMenu->IsActiveSelf();
        const bool backKey = input.ButtonDown(kCancelButton);
        if ((toggleKey || backKey) && menuShown && PauseKeysReachPauseMenu()) SwitchPause();
    }
}

void UserInterface::SwitchPause() {
    if (!canPause) return;
    Engine& engine = GetEngine();
    if (pauseMenu && pauseMenu->IsActiveSelf()) {
        engine.GetTime().SetTimeScale(1.0f);
        if (Animator* animator = pauseMenu->GetComponent<Animator>()) {
            animator->SetTrigger(kCloseTrigger);
        } else {
            pauseMenu->SetActive(false);  // a menu without its closing animation closes at once
        }
        HideCursor();
        SelectGameObject(nullptr);
        countingTime = InGameplayLevel();
        return;
    }
    engine.GetTime().SetTimeScale(0.0f);
    SetShown(pauseMenu, true);
    ShowCursor();
    SelectGameObject(resumeButton.Get());
    countingTime = false;
}

void UserInterface::StartSpeedrun() { speedrun = true; }

void UserInterface::PauseSpeedrun() { countingTime = false; }

void UserInterface::ResumeSpeedrun() { countingTime = true; }

void UserInterface::CancelSpeedrun() {
    if (!speedrun) return;
    countingTime = false;
    speedrun = false;
    currentTime = 0.0f;
}

}  // namespace leapling
